// The engine's record of one scene: its identity and its root objects. Internal to the core;
// everything else holds the Scene handle.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct SceneData {
    int handle = 0;
    std::string name;
    std::string path;
    int buildIndex = -1;
    bool loaded = false;    // objects in a scene that is not loaded yet get no lifecycle calls
    bool unloading = false; // queued for an asynchronous unload
    std::vector<std::unique_ptr<GameObject>> roots;
};

} // namespace engine
