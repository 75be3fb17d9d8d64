/*
 * Keeps one ambient colour for the whole program; setting it affects every later read.
 */
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {
Color g_ambient{0.28f, 0.30f, 0.34f, 1.0f};
} // namespace

Color RenderSettings::AmbientLight() {
    return g_ambient;
}
void RenderSettings::SetAmbientLight(const Color& c) {
    g_ambient = c;
}

} // namespace engine
