/*
 * Spawns weapons into the two hands and keeps their dealers' damage multiplier current. LateInit
 * equips the first weapons, from the save if one is set and otherwise from the defaults; later
 * requests arrive through the save's event and EquipWrapper. These routes meet in the component
 * overload of Equip, which frees the hand, fills its slot and then applies the override and
 * multiplier. Hands are told apart by address, so callers must pass the controller's own Hand
 * objects, as LeftHand() and RightHand() return them.
 */
#include "game/weapons/WeaponsController.h"

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "game/characters/DamagableCharacter.h"
#include "game/economy/items/Weapon.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"

namespace Game::Characters {

using Game::Scripts::Runtime::Items::Item;
using Game::Scripts::Runtime::Saving::InventorySave;

void WeaponsController::OnEnable() {
    // The token check keeps a second enable from subscribing twice.
    if (_optionalSave && _optionalSave.value && !_requestToken)
        _requestToken = _optionalSave.value->itemChangeRequested.Add(
            [this](Item* item, bool temp) { EquipWrapper(item, temp); });
    if (_damageMultiplier && _damageMultiplier.value)
        _damageMultiplier.value->BindEvent(this, &WeaponsController::OnMultiplierChanged);
}

void WeaponsController::OnDisable() {
    if (_requestToken && _optionalSave.value) _optionalSave.value->itemChangeRequested.Remove(_requestToken);
    _requestToken = 0;
    // Unbinding looks only at the reference, not at whether the optional is set, so switching the
    // optional off in between leaves no handler bound.
    if (_damageMultiplier.value)
        _damageMultiplier.value->UnbindEvent(this, &WeaponsController::OnMultiplierChanged);
}

void WeaponsController::LateInit() {
    // A set save rules out both defaults, even when its reference is empty, and the right hand
    // then starts without a weapon.
    if (_optionalSave) {
        if (InventorySave* save = _optionalSave.value.Get()) Equip(save->CurrentWeapon(), _leftHand);
        return;
    }
    if (_defaultLeftWeapon) Equip(_defaultLeftWeapon.value.Get(), _leftHand);
    if (_defaultRightWeapon) Equip(_defaultRightWeapon.value.Get(), _rightHand);
}

engine::Ref<WeaponComponent>& WeaponsController::SlotOf(const Hand& hand) {
    // Anything but the address of _rightHand counts as the left hand, including a copy of the
    // right one.
    return &hand == &_rightHand ? _rightEquipped : _leftEquipped;
}

WeaponComponent* WeaponsController::Equipped(const Hand& hand) const {
    return &hand == &_rightHand ? _rightEquipped.Get() : _leftEquipped.Get();
}

void WeaponsController::Equip(Weapon* source, const Hand& hand) {
    // These checks come before the hand is freed, so an item without a weapon leaves the current
    // one in place.
    if (!source || !source->WeaponComponent()) return;
    WeaponComponent* templ = source->WeaponComponent()->TemplateComponent<WeaponComponent>();
    if (!templ) return;
    // The hand gets a copy, so equipping and overrides never alter the item's template.
    engine::GameObject& copy = engine::GameObject::Instantiate(templ->gameObject(), hand.parent.Get());
    Equip(copy.GetComponent<WeaponComponent>(), hand);
}

void WeaponsController::Equip(WeaponComponent* component, const Hand& hand) {
    if (!component) return;
    Unequip(hand);
    component->Equip(damagableCharacter(), hand);
    // The slot must be filled before ApplyMultiplier runs, since that finds its weapons through
    // the slots.
    SlotOf(hand) = component;
    if (&hand == &_leftHand && _leftOverride) component->ApplyOverride(_leftOverride.value);
    if (&hand == &_rightHand && _rightOverride) component->ApplyOverride(_rightOverride.value);
    ApplyMultiplier();
}

bool WeaponsController::Unequip(const Hand& hand) {
    engine::Ref<WeaponComponent>& slot = SlotOf(hand);
    WeaponComponent* weapon = slot.Get();
    // The slot is emptied first, so GetWeapons no longer lists a weapon on its way out.
    slot = nullptr;
    if (!weapon) return false;
    // Gone from play at once, though the object itself goes at the end of the frame.
    weapon->gameObject().SetActive(false);
    engine::Object::Destroy(&weapon->gameObject());
    return true;
}

const std::vector<WeaponComponent*>& WeaponsController::GetWeapons() {
    // The list is a member refilled on each call, so a returned reference changes with the next
    // call. An empty hand leaves no null entry.
    _weapons.clear();
    if (auto* w = _leftEquipped.Get()) _weapons.push_back(w);
    if (auto* w = _rightEquipped.Get()) _weapons.push_back(w);
    return _weapons;
}

void WeaponsController::ApplyMultiplier() {
    if (!_damageMultiplier || !_damageMultiplier.value) return;
    // The value is assigned, not multiplied in, so applying 1.5 twice still leaves 1.5.
    const float value = _damageMultiplier.value->Value();
    for (WeaponComponent* weapon : GetWeapons())
        if (auto* dealer = weapon->DamageDealer()) dealer->multiplier = value;
}

void WeaponsController::EquipLeftButton() {
    // An empty default reaches Equip as null and changes nothing.
    Equip(_defaultLeftWeapon.value.Get(), _leftHand);
}

void WeaponsController::EquipRightButton() {
    Equip(_defaultRightWeapon.value.Get(), _rightHand);
}

void WeaponsController::EquipWrapper(Item* item, bool temp) {
    auto* weapon = dynamic_cast<Weapon*>(item);
    // Requests for items that are not weapons are ignored.
    if (!weapon) return;
    Equip(weapon, _leftHand);
    // A trial weapon is held for now but never becomes the saved choice.
    if (!temp && _optionalSave.value) _optionalSave.value->SetCurrentWeapon(weapon);
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::WeaponsController, "WeaponsController") {
    using Game::Characters::WeaponsController;
    // The button methods are registered with an underscore, so a lookup by reflected name needs
    // EquipLeft_Button, not EquipLeftButton.
    type.Base<Game::Characters::CharacterModuleBase>()
        .Field<&WeaponsController::_leftHand>("_leftHand")
        .Field<&WeaponsController::_rightHand>("_rightHand")
        .Field<&WeaponsController::_optionalSave>("_optionalSave")
        .Field<&WeaponsController::_defaultLeftWeapon>("_defaultLeftWeapon")
        .Field<&WeaponsController::_defaultRightWeapon>("_defaultRightWeapon")
        .Field<&WeaponsController::_damageMultiplier>("_damageMultiplier")
        .Field<&WeaponsController::_leftOverride>("_leftOverride")
        .Field<&WeaponsController::_rightOverride>("_rightOverride")
        .Method<&WeaponsController::ApplyMultiplier>("ApplyMultiplier")
        .Method<&WeaponsController::EquipLeftButton>("EquipLeft_Button")
        .Method<&WeaponsController::EquipRightButton>("EquipRight_Button");
}
