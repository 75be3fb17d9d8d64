// Colours an effect's particle systems when it is made: with a colour of its own list, or with
// the one a shared colour selector asset holds (so every blood splash of a level matches).
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

namespace Game::Characters {

class ColorSelectorObject : public engine::Asset {
public:
    engine::Color CurrentColor() const;

protected:
    void OnAfterDeserialize() override;

private:
    QUORVEL_REFLECTED
    int _presetIndex = 0;
    std::vector<engine::Color> _presets{engine::Color::Red()};
};

enum class ColorSource { Disabled = 0, Itself = 1, ColorSelectorObject = 2 };

class ParticleColorSelector : public engine::Behaviour {
public:
    // The colour this selector gives its particles; false when it gives none.
    bool TryGetColor(engine::Color& out) const;

protected:
    void Awake() override;
    void OnAfterDeserialize() override;

private:
    QUORVEL_REFLECTED
    std::vector<engine::Ref<engine::ParticleSystem>> _particleSystems;
    ColorSource _colorSource = ColorSource::Itself;
    engine::Ref<ColorSelectorObject> _colorSelectorObject;
    int _presetIndex = 0;
    std::vector<engine::Color> _presets{engine::Color::Red()};
};

} // namespace Game::Characters
