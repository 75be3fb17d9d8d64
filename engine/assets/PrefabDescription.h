// What a Prefab keeps of its file: the parsed root object. Internal to the assets module.
#pragma once

#include "engine/assets/Prefab.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

struct Prefab::Description {
    nlohmann::json root;
    std::string file;
};

} // namespace engine
