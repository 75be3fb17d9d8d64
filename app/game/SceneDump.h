// The state of a run as JSON, for debugging and for comparing two runs: every live object of
// every loaded scene with its path, active switch, layer, world pose and components, each with
// its enabled state and serialized fields written as content writes them (references as
// {"$asset": path} or {"$object": path, "component": type}). Nothing depends on addresses or
// instance ids, so identical runs give identical text.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

class SceneDump {
public:
    static nlohmann::ordered_json Capture();
    // Writes Capture() to `path`; false when the file cannot be written.
    static bool Write(const std::string& path);
};
