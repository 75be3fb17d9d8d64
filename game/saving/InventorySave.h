// What the player has equipped (weapon and skin) and the gift being worked towards, each kept by
// item GUID. A weapon or skin that no longer exists is replaced by the store's first of its kind,
// and items owned in an old file but gone now are made good (see ItemsSave).
#pragma once

#include "engine/core/Event.h"
#include "saving/AdaptableSave.h"

#include <string>

namespace Game::Scripts::Runtime::Items {
class Item;
class Weapon;
class Skin;
} // namespace Game::Scripts::Runtime::Items

namespace Game::Scripts::Runtime::Saving {

class ItemsSave;

class InventorySave : public quorvel::Runtime::Saving::AdaptableSave {
public:
    struct ItemEntry {
        std::string key = "item_default_key";
        engine::Ref<Items::Item> item;
        operator Items::Item*() const { return item.Get(); }
    };
    // (item, temporaryChange): the weapon controller and the skinner equip what is asked.
    using ItemChangeRequest = engine::Event<Items::Item*, bool>;
    ItemChangeRequest itemChangeRequested;

    InventorySave() = default;

    // Refuses to register before its items save: it reads item state that save has just loaded.
    bool Register(quorvel::Runtime::Saving::SaveSystem& system) override;
    void LoadDefault() override;
    std::vector<quorvel::Runtime::Saving::Entry> Serialize() override;
    void Deserialize(const std::vector<quorvel::Runtime::Saving::Entry>& entries) override;

    Items::Weapon* CurrentWeapon() const;
    void SetCurrentWeapon(Items::Item* item) { _currentWeapon.item = item; }
    Items::Skin* CurrentSkin() const;
    void SetCurrentSkin(Items::Item* item) { _currentSkin.item = item; }
    Items::Item* CurrentOpeningItem() const { return _currentOpeningItem.item.Get(); }
    void SetCurrentOpeningItem(Items::Item* item) { _currentOpeningItem.item = item; }

    // The one way to equip an item.
    void RequestItemChange(Items::Item* item, bool temporaryChange) {
        itemChangeRequested.Invoke(item, temporaryChange);
    }

    // For code and tests that build the save without content.
    void SetItemsSave(ItemsSave* save) { _itemsSave = save; }
    void SetKeys(const std::string& skin, const std::string& weapon, const std::string& openingItem);

private:
    QUORVEL_REFLECTED
    ItemsSave& Items() const;
    // The item named under the entry's key, or null.
    Items::Item* Stored(const ItemEntry& entry) const;
    template <typename T> void Repair(ItemEntry& entry);

    engine::Ref<ItemsSave> _itemsSave;
    ItemEntry _currentWeapon;
    ItemEntry _currentSkin;
    ItemEntry _currentOpeningItem;
};

} // namespace Game::Scripts::Runtime::Saving
