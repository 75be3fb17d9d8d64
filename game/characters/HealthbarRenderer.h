// The health bar over a character: full at start, it shows itself on each hit while health is
// left and glides to the new value.
#pragma once

#include "engine/ui/Image.h"
#include "game/characters/CharacterUIRenderer.h"
#include "game/characters/Damage.h"

namespace Game::Characters {

class HealthbarRenderer : public CharacterUIRenderer {
public:
    static constexpr float BAR_GLIDE_SECONDS = 0.2f;

    void LateInit() override;
    engine::ui::Image* Bar() const { return _bar.Get(); }

protected:
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    void OnDamage(const DamageResult& result);

    // A filled image: its fill amount is the health left.
    engine::Ref<engine::ui::Image> _bar;
    engine::Ref<DamagableCharacter> _damagable;
};

} // namespace Game::Characters
