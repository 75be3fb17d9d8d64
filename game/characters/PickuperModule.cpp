/*
 * Counts what the character picks up by touch and can undo that count on the shared key total. The
 * cancel runs before a level reload, through a subscription held only while the module is enabled.
 */
#include "game/characters/PickuperModule.h"

#include "engine/core/GameObject.h"
#include "foundation/interactions/Hitbox.h"
#include "scenes/WorldGraphManager.h"

#include <algorithm>

namespace Game::Characters {

using quorvel::Runtime::SceneManagement::WorldGraphManager;

void PickuperModule::OnEnable() {
    WorldGraphManager::beforeLevelReload.Add(this, &PickuperModule::CancelOutPickupedKeys);
}

void PickuperModule::OnDisable() {
    WorldGraphManager::beforeLevelReload.Remove(this, &PickuperModule::CancelOutPickupedKeys);
}

void PickuperModule::OnTriggerEnter(engine::Collider& other) {
    IPickupable* pickup = nullptr;
    if (quorvel::Runtime::Interactions::Hitbox::TryGetOwner(other.gameObject(), pickup)) Pickup(*pickup);
}

void PickuperModule::Pickup(IPickupable& pickup) {
    // The count stops at MAX_PICKUPS_PER_LEVEL: 2 becomes 3, and 3 stays 3.
    _pikupedKeys = std::clamp(_pikupedKeys + 1, 0, MAX_PICKUPS_PER_LEVEL);
    pickup.Pickup();
}

void PickuperModule::CancelOutPickupedKeys() {
    if (_keysCancelled) return;
    _keysCancelled = true;
    // _pikupedKeys is kept, so a later restore can add back the same amount: a total of 10 with 2
    // picked up drops to 8, then returns to 10.
    if (auto* keys = _allKeys.Get()) keys->SetValue(keys->Value() - _pikupedKeys);
}

void PickuperModule::RestorePickupedKeys() {
    if (!_keysCancelled) return;
    _keysCancelled = false;
    if (auto* keys = _allKeys.Get()) keys->SetValue(keys->Value() + _pikupedKeys);
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::PickuperModule, "PickuperModule") {
    using Game::Characters::PickuperModule;
    type.Base<Game::Characters::CharacterModuleBase>()
        .Field<&PickuperModule::_allKeys>("_allKeys")
        .Field<&PickuperModule::_pikupedKeys>("_pikupedKeys");
}
