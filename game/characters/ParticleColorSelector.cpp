/*
 * Picks one colour and gives it to a set of particle systems as their start colour. Awake gathers
 * the systems and asks TryGetColor, which reads either the selector's own presets or a shared
 * ColorSelectorObject. Both kinds of source keep their index within the list through the same
 * helpers.
 */
#include "game/characters/ParticleColorSelector.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace Game::Characters {
namespace {

int ClampIndex(int index, const std::vector<engine::Color>& presets) {
    // With three presets, index 5 becomes 2 and -1 becomes 0. The empty case is split off because
    // std::clamp is undefined when the upper bound, here -1, lies below the lower one.
    return presets.empty() ? 0 : std::clamp(index, 0, int(presets.size()) - 1);
}

// An empty list gives no colour rather than reading past it.
bool Preset(const std::vector<engine::Color>& presets, int index, engine::Color& out) {
    if (presets.empty()) return false;
    // Clamped again at the read, so it stays in range even if the index or list has changed since
    // loading.
    out = presets[size_t(ClampIndex(index, presets))];
    return true;
}

} // namespace

void ColorSelectorObject::OnAfterDeserialize() {
    _presetIndex = ClampIndex(_presetIndex, _presets);
}

engine::Color ColorSelectorObject::CurrentColor() const {
    // Preset leaves its output untouched for an empty list, so red is the fallback here.
    engine::Color c = engine::Color::Red();
    Preset(_presets, _presetIndex, c);
    return c;
}

void ParticleColorSelector::OnAfterDeserialize() {
    _presetIndex = ClampIndex(_presetIndex, _presets);
}

bool ParticleColorSelector::TryGetColor(engine::Color& out) const {
    switch (_colorSource) {
    case ColorSource::Disabled:
        return false;
    case ColorSource::ColorSelectorObject:
        if (const ColorSelectorObject* selector = _colorSelectorObject.Get()) {
            // An assigned selector asset always yields a colour, whereas an empty list under
            // Itself yields none.
            out = selector->CurrentColor();
            return true;
        }
        return false;
    case ColorSource::Itself:
        return Preset(_presets, _presetIndex, out);
    }
    return false;
}

void ParticleColorSelector::Awake() {
    // An authored list is used as it stands; the search through the children only fills an empty
    // one.
    if (_particleSystems.empty())
        for (engine::ParticleSystem* system :
             gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
            _particleSystems.emplace_back(system);
    engine::Color color;
    // Without a colour the systems keep the start colours they were authored with.
    if (!TryGetColor(color)) return;
    for (const auto& system : _particleSystems)
        if (system) system->SetStartColor(color);
}

} // namespace Game::Characters

QUORVEL_ENUM(Game::Characters::ColorSource, {{"Disabled", 0}, {"Itself", 1}, {"ColorSelectorObject", 2}});

QUORVEL_TYPE_NAMED(Game::Characters::ColorSelectorObject, "ColorSelectorObject") {
    using Game::Characters::ColorSelectorObject;
    type.Base<engine::Asset>()
        .Field<&ColorSelectorObject::_presetIndex>("_presetIndex")
        .Field<&ColorSelectorObject::_presets>("_presets");
}

QUORVEL_TYPE_NAMED(Game::Characters::ParticleColorSelector, "ParticleColorSelector") {
    using Game::Characters::ParticleColorSelector;
    type.Base<engine::Behaviour>()
        .Field<&ParticleColorSelector::_particleSystems>("_particleSystems")
        .Field<&ParticleColorSelector::_colorSource>("_colorSource")
        .Field<&ParticleColorSelector::_colorSelectorObject>("_colorSelectorObject")
        .Field<&ParticleColorSelector::_presetIndex>("_presetIndex")
        .Field<&ParticleColorSelector::_presets>("_presets");
}
