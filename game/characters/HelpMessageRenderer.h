// A hint over a hostage's head ("help!"); it goes when the hostage dies or is saved.
#pragma once

#include "game/characters/CharacterUIRenderer.h"
#include "game/characters/Damage.h"

namespace Game::Characters {

class HelpMessageRenderer : public CharacterUIRenderer {
public:
    void LateInit() override;

protected:
    void OnDestroy() override;

private:
    void OnOwnerDeath(const DamageResult& result);
    engine::Ref<DamagableCharacter> _damagable;
};

} // namespace Game::Characters
