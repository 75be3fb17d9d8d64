/*
 * Keeps a registry of the enabled lights: enabling adds a light, disabling or destroying one
 * removes it, and Sun() scans the list for the highest intensity.
 */
#include "engine/render/Light.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> all;
    return all;
}
} // namespace

Light::~Light() {
    if (_registered) OnDisable();
}

const std::vector<Light*>& Light::All() {
    return Registry();
}

Light* Light::Sun() {
    Light* best = nullptr;
    // The comparison is strict, so of two equally bright lights the one enabled earlier wins.
    for (Light* l : Registry())
        if (!best || l->_intensity > best->_intensity) best = l;
    return best;
}

void Light::OnEnable() {
    if (_registered) return;
    _registered = true;
    Registry().push_back(this);
}

void Light::OnDisable() {
    if (!_registered) return;
    _registered = false;
    std::erase(Registry(), this);
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::Light, "Light") {
    type.Base<engine::Behaviour>().Field<&engine::Light::_color>("_color").Field<&engine::Light::_intensity>(
        "_intensity");
}
