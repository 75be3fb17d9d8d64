/*
 * Turns the equipped skin, the equipped weapon and the gift in progress into GUIDs on saving and
 * back into items on loading. Each entry's key names its record, and the GUID found there is
 * looked up in the items save. That save must therefore be registered and loaded first, which
 * Register enforces. Loading also changes ownership, since a replacement item is marked as opened.
 */
#include "game/saving/InventorySave.h"

#include "foundation/assets/MissingReferenceError.h"
#include "game/economy/items/Skin.h"
#include "game/economy/items/Weapon.h"
#include "game/saving/ItemsSave.h"
#include "saving/SaveSystem.h"

namespace Game::Scripts::Runtime::Saving {

using quorvel::Runtime::Saving::Entry;
using quorvel::Runtime::Saving::SaveError;

ItemsSave& InventorySave::Items() const {
    ItemsSave* items = _itemsSave.Get();
    if (!items)
        throw quorvel::Runtime::MissingReferenceError("The inventory save " + Name() + " has no items save");
    return *items;
}

bool InventorySave::Register(quorvel::Runtime::Saving::SaveSystem& system) {
    ItemsSave& items = Items();
    ItemsSave* registered = nullptr;
    // Comparing addresses also refuses a different save that is registered under the same id.
    if (!system.GetSavedItem(items.Id(), registered) || registered != &items)
        throw SaveError("The inventory save " + Name() + " must come after the items save " + items.Name() +
                        " in the list of the save system " + system.Name() +
                        ": it repairs the inventory from the items that save has loaded");
    return AdaptableSave::Register(system);
}

void InventorySave::SetKeys(const std::string& skin, const std::string& weapon,
                            const std::string& openingItem) {
    _currentSkin.key = skin;
    // The three entries start with the same default key, so each needs its own for Serialize and
    // Stored to tell them apart.
    _currentWeapon.key = weapon;
    _currentOpeningItem.key = openingItem;
}

Items::Weapon* InventorySave::CurrentWeapon() const {
    // Null both for an empty entry and for an item of another kind, since the setter accepts any
    // Item.
    return dynamic_cast<Items::Weapon*>(_currentWeapon.item.Get());
}

Items::Skin* InventorySave::CurrentSkin() const {
    return dynamic_cast<Items::Skin*>(_currentSkin.item.Get());
}

std::vector<Entry> InventorySave::Serialize() {
    _runtimeData.Clear();
    // An empty entry writes no record, so on the next load Stored finds nothing for it.
    for (const ItemEntry* entry : {&_currentSkin, &_currentWeapon, &_currentOpeningItem})
        if (Items::Item* item = entry->item.Get()) _runtimeData.Add(entry->key, item->GetGUID());
    return _runtimeData.ToSave();
}

Items::Item* InventorySave::Stored(const ItemEntry& entry) const {
    const std::any* stored = _runtimeData.Find(entry.key);
    // The pointer form of any_cast gives null for a value that is not a string, so such a record
    // counts as absent instead of throwing.
    const std::string* guid = stored ? std::any_cast<std::string>(stored) : nullptr;
    Items::Item* item = nullptr;
    if (guid) Items().TryRetriveItemFromGUID(*guid, item);
    return item;
}

// A saved item that is gone (or never was) gives way to the store's first of the kind, now owned.
template <typename T> void InventorySave::Repair(ItemEntry& entry) {
    if (Items::Item* item = Stored(entry)) {
        entry.item = item;
        return;
    }
    T* first = Items().GetFirstItemOfType<T>();
    entry.item = first;
    if (first) first->opened = true;
}

void InventorySave::Deserialize(const std::vector<Entry>& entries) {
    _runtimeData.FromSave(entries);
    _file = entries;
    Repair<Items::Skin>(_currentSkin);
    Repair<Items::Weapon>(_currentWeapon);
    // The gift has no fallback: if its item is gone, the entry stays null.
    _currentOpeningItem.item = Stored(_currentOpeningItem);

    Items::Skin* restoredSkin = nullptr;
    Items::Weapon* restoredWeapon = nullptr;
    // Runs after both repairs, so an item they opened is no longer closed and cannot be picked
    // again. With -2, three lost items bring back one, and two or fewer bring back none.
    for (Items::Item* item : Items().RestoreMissingItems(-2)) {
        if (!restoredSkin) restoredSkin = dynamic_cast<Items::Skin*>(item);
        if (!restoredWeapon) restoredWeapon = dynamic_cast<Items::Weapon*>(item);
    }
    if (restoredSkin) _currentSkin.item = restoredSkin;
    if (restoredWeapon) _currentWeapon.item = restoredWeapon;
}

void InventorySave::LoadDefault() {
    Deserialize({});
}

} // namespace Game::Scripts::Runtime::Saving
