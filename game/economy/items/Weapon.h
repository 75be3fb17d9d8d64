// A weapon of the store: an item whose template is the physical weapon a hand holds. The weapons
// controller spawns the template; this asset only names it.
#pragma once

#include "game/economy/items/Item.h"

namespace engine {
class Prefab;
}

namespace Game::Scripts::Runtime::Items {

class Weapon : public Item {
public:
    Weapon() = default;
    engine::Prefab* WeaponComponent() const { return _weaponComponent.Get(); }

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::Prefab> _weaponComponent;
};

} // namespace Game::Scripts::Runtime::Items
