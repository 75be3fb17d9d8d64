/*
 * Records which character a module belongs to and looks up its sibling modules through that
 * character on every call, caching nothing.
 */
#include "game/characters/CharacterModuleBase.h"

#include "game/characters/ActiveRagdoll.h"
#include "game/characters/AnimationModule.h"
#include "game/characters/DamagableCharacter.h"

namespace Game::Characters {

void CharacterModuleBase::Init(Character& character) {
    owner = &character;
    // The owner is stored first, so a module's own Init can already reach the character through
    // it.
    Init();
}

ActiveRagdoll* CharacterModuleBase::ragdoll() const {
    return owner ? owner->baseModules().ragdoll.Get() : nullptr;
}

DamagableCharacter* CharacterModuleBase::damagableCharacter() const {
    return owner ? owner->baseModules().damagableCharacter.Get() : nullptr;
}

AnimationModule* CharacterModuleBase::animations() const {
    return owner ? owner->baseModules().animations.Get() : nullptr;
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::CharacterModuleBase, "CharacterModuleBase") {
    type.Base<engine::Behaviour>();
}
