// Scene-wide lighting that is not a component: the ambient light added to every lit surface.
#pragma once

#include "engine/math/Color.h"

namespace engine {

class RenderSettings {
public:
    static Color AmbientLight();
    static void SetAmbientLight(const Color& c);
};

} // namespace engine
