/*
 * Ties a role to its character's death: LateInit subscribes and remembers the sender, and
 * OnDestroy unsubscribes from that same sender.
 */
#include "game/characters/EntityBase.h"

#include "game/characters/DamagableCharacter.h"

namespace Game::Characters {

void EntityBase::LateInit() {
    if (DamagableCharacter* damagable = damagableCharacter()) {
        // OnDeath is virtual, so this one subscription reaches the derived role's override.
        damagable->onDeath.Add(static_cast<EntityBase*>(this), &EntityBase::OnDeath);
        _subscribedTo = damagable;
    }
    InitEntity();
}

void EntityBase::OnDestroy() {
    if (DamagableCharacter* damagable = _subscribedTo.Get())
        damagable->onDeath.Remove(static_cast<EntityBase*>(this), &EntityBase::OnDeath);
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::EntityBase, "EntityBase") {
    type.Base<Game::Characters::CharacterModuleBase>();
}
