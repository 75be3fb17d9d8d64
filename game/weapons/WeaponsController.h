// The module that puts weapons in a character's hands: it spawns an item's weapon into a hand,
// makes the character the blade's wielder, applies the hand's stat override and the global damage
// multiplier, and swaps the left-hand weapon whenever the inventory asks for another one.
#pragma once

#include "foundation/data/FloatObject.h"
#include "foundation/extensions/Optional.h"
#include "game/characters/CharacterModuleBase.h"
#include "game/weapons/Hand.h"
#include "game/weapons/WeaponComponent.h"
#include "game/weapons/WeaponStatsOverride.h"

#include <vector>

namespace Game::Scripts::Runtime::Items {
class Item;
class Weapon;
} // namespace Game::Scripts::Runtime::Items
namespace Game::Scripts::Runtime::Saving {
class InventorySave;
}

namespace Game::Characters {

class WeaponsController : public CharacterModuleBase {
public:
    using Weapon = Game::Scripts::Runtime::Items::Weapon;

    void Equip(Weapon* source, const Hand& hand);
    void Equip(WeaponComponent* component, const Hand& hand);
    bool Unequip(const Hand& hand);
    // The equipped weapons, left hand first.
    const std::vector<WeaponComponent*>& GetWeapons();
    void ApplyMultiplier();
    void EquipLeftButton();
    void EquipRightButton();
    void EquipWrapper(Game::Scripts::Runtime::Items::Item* item, bool temp);

    const Hand& LeftHand() const { return _leftHand; }
    const Hand& RightHand() const { return _rightHand; }
    WeaponComponent* Equipped(const Hand& hand) const;

protected:
    void Init() override {}
    void LateInit() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    void OnMultiplierChanged(float) { ApplyMultiplier(); }
    engine::Ref<WeaponComponent>& SlotOf(const Hand& hand);

    Hand _leftHand;
    Hand _rightHand;
    quorvel::Extensions::Optional<engine::Ref<Game::Scripts::Runtime::Saving::InventorySave>> _optionalSave;
    quorvel::Extensions::Optional<engine::Ref<Weapon>> _defaultLeftWeapon;
    quorvel::Extensions::Optional<engine::Ref<Weapon>> _defaultRightWeapon;
    quorvel::Extensions::Optional<engine::Ref<quorvel::Runtime::FloatObject>> _damageMultiplier;
    quorvel::Extensions::Optional<WeaponStatsOverride> _leftOverride;
    quorvel::Extensions::Optional<WeaponStatsOverride> _rightOverride;

    // One slot per hand; the two hands are the only keys there are.
    engine::Ref<WeaponComponent> _leftEquipped;
    engine::Ref<WeaponComponent> _rightEquipped;
    std::vector<WeaponComponent*> _weapons;
    uint64_t _requestToken = 0;
};

} // namespace Game::Characters
