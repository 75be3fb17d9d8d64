// The scene-independent root that every pool's copies live under ("pool_base_parent"), and the
// per-pool parents below it.
#pragma once

#include <string>

namespace engine {
class Transform;
}

namespace quorvel::Runtime {

class PoolParentProvider {
public:
    // Created on first use and kept across scene loads.
    static engine::Transform& baseParent();
    // A new object named name + "_pool" under the base parent.
    static engine::Transform& GetParent(const std::string& name);
    // Puts an existing node under the base parent.
    static void RegisterParent(engine::Transform& node);
};

} // namespace quorvel::Runtime
