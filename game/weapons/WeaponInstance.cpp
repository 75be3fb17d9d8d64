/*
 * Has the weapon component resolve its parts during creation, so derived kinds can use them
 * whichever component wakes first.
 */
#include "game/weapons/WeaponInstance.h"

#include "engine/core/GameObject.h"

namespace Game::Characters {

void WeaponInstance::OnCreate() {
    _weaponComponent = gameObject().GetComponent<WeaponComponent>();
    if (auto* weapon = _weaponComponent.Get()) weapon->ResolveParts();
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::WeaponInstance, "WeaponInstance") {
    type.Base<engine::Behaviour>();
}
