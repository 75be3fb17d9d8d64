// Collects what the hero touches and keeps count of the level's pickups (at most 3 a level), so
// a failed attempt takes the level's keys back and a revive gives them back.
#pragma once

#include "engine/physics/Collider.h"
#include "foundation/data/IntObject.h"
#include "game/characters/CharacterModuleBase.h"
#include "game/characters/IPickupable.h"

namespace Game::Characters {

class PickuperModule : public CharacterModuleBase {
public:
    static constexpr int MAX_PICKUPS_PER_LEVEL = 3;

    void Pickup(IPickupable& pickup);
    // Takes this level's pickups off the key total; a second call in the same attempt does
    // nothing.
    void CancelOutPickupedKeys();
    // Gives back what CancelOutPickupedKeys took (the hero plays on after a revive).
    void RestorePickupedKeys();
    int PickupedKeys() const { return _pikupedKeys; }

protected:
    void Init() override {}
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    QUORVEL_REFLECTED
    engine::Ref<quorvel::Runtime::IntObject> _allKeys;
    int _pikupedKeys = 0;
    bool _keysCancelled = false;
};

} // namespace Game::Characters
