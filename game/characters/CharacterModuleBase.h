// Base of the character modules: keeps the owning character and gives the shortcuts to the
// modules nearly all of them use (valid from LateInit on).
#pragma once

#include "engine/core/Behaviour.h"
#include "game/characters/Character.h"
#include "game/characters/ICharacterModule.h"

namespace Game::Characters {

class CharacterModuleBase : public engine::Behaviour, public ICharacterModule {
public:
    engine::Ref<Character> owner;

    // Stores the owner, then runs the module's own Init.
    void Init(Character& character) override;
    void LateInit() override {}

    ActiveRagdoll* ragdoll() const;
    DamagableCharacter* damagableCharacter() const;
    AnimationModule* animations() const;

protected:
    virtual void Init() = 0;
};

} // namespace Game::Characters
