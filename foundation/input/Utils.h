// Screen and scene conveniences.
#pragma once

#include "engine/math/Vector2.h"

namespace quorvel::Runtime {

class Utils {
public:
    // (screen width, screen height) in pixels.
    static engine::Vector2 ScreenResolution();
    // Reloads the active scene by name, replacing every loaded scene. The game reloads levels
    // through its level loader instead.
    static void ReloadScene();
};

} // namespace quorvel::Runtime
