// Checks a content folder as the game would use it: every asset file, every scene of the build
// list and every prefab (used or not), and what the game would refuse only at start or at the
// first level change (an empty build list, a scene handle outside it, a save whose entries share
// a key, a joint with no rigid body to hold).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace contentcheck {

struct Report {
    std::vector<std::string> problems; // one line each: "file: /pointer: reason" where known
    size_t assets = 0;
    size_t scenes = 0;
};

Report Check(const std::string& contentDir);

} // namespace contentcheck
