// Which items the player owns. The item list is the store's, page by page; the file holds one
// record per item under its GUID. Items that left the game since a file was written can be made
// good with closed items of today (RestoreMissingItems, run by the inventory save).
#pragma once

#include "game/economy/items/Item.h"
#include "saving/AdaptableSave.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Game::Scripts::Runtime::Store {
class StorePageSettings;
}

namespace Game::Scripts::Runtime::Saving {

class ItemsSave : public quorvel::Runtime::Saving::AdaptableSave {
public:
    struct ItemSave : quorvel::Runtime::Saving::AdaptableClass {
        bool opened = false;
    };

    ItemsSave() = default;

    // Builds the item list from the store pages; two items with one GUID throw SaveError.
    bool Register(quorvel::Runtime::Saving::SaveSystem& system) override;
    void LoadDefault() override;
    std::vector<quorvel::Runtime::Saving::Entry> Serialize() override;
    void Deserialize(const std::vector<quorvel::Runtime::Saving::Entry>& entries) override;

    const std::vector<engine::Ref<Items::Item>>& Items() const { return _items; }
    std::vector<Items::Item*> GetClosedItems() const;
    template <typename T> T* GetFirstItemOfType() const {
        for (auto& item : _items)
            if (T* typed = dynamic_cast<T*>(item.Get())) return typed;
        return nullptr;
    }
    bool TryRetriveItemFromGUID(const std::string& guid, Items::Item*& item) const;
    // Opens a random closed item for every owned item of the last file that is gone, `offset` more
    // or fewer (never fewer than none); returns them in the order they were opened.
    std::vector<Items::Item*> RestoreMissingItems(int itemsCountOffset);
    // Opens everything and saves (the cheat menu).
    void OpenAllItems();
    void Log(const std::string& message) const;

    // For code and tests that build the save without content.
    void SetStoreSettings(Store::StorePageSettings* settings);
    void SetOpenAllItemsByDefault(bool open) { _openAllItemsByDefault = open; }

private:
    QUORVEL_REFLECTED
    void CopyFrom(Items::Item& item, const ItemSave& record) const;

    engine::Ref<Store::StorePageSettings> _storeSettings;
    bool _openAllItemsByDefault = false;
    std::unordered_map<std::string, engine::Ref<Items::Item>> _itemsDictionary;
    std::vector<engine::Ref<Items::Item>> _items;
};

} // namespace Game::Scripts::Runtime::Saving
