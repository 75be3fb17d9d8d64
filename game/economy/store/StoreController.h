// The store screen: it builds a page of cells for every store page each time it opens, equips an
// owned item on a tap, opens (buys) items for the buy button, and shows the page-specific objects
// of the current page. Prices rise with what the player already owns on the page.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "foundation/data/IntObject.h"
#include "foundation/data/VariableRef.h"

#include <string>
#include <vector>

namespace engine::ui {
class RectTransform;
}

namespace Game::Scripts::Runtime::Items {
class Item;
}
namespace Game::Scripts::Runtime::Saving {
class InventorySave;
}

namespace Game::Scripts::Runtime::Store {

class StoreItemComponent;
class StorePageSettings;
class StoreScrollSnap;

// A page object of the store, holding its cells.
class StorePageComponent : public engine::Behaviour {
public:
    std::vector<engine::Ref<StoreItemComponent>> items;
};

// Objects shown only while a page of the given type is current (the skins page's preview).
struct StorePageViewElements {
    std::string _pageType;
    std::vector<engine::Ref<engine::GameObject>> _gameObjects;
};

class StoreController : public engine::Behaviour {
public:
    static inline engine::Event<> shopOpened;
    static inline engine::Event<> shopClosed;
    static inline engine::Event<> shopInteracted;
    engine::Event<> onPageChanged;

    void Initialize();
    void Close();

    std::vector<StoreItemComponent*> StoreItems() const;
    StorePageSettings* GetStorePageSettings() const { return _storePageSettings.Get(); }
    int CurrentPageIndex() const;
    std::vector<StoreItemComponent*> GetCurrentPageItemsUI() const;
    std::vector<StoreItemComponent*> GetCurrentPageClosedItemsUI() const;
    std::vector<StoreItemComponent*> GetCurrentPageOpenedItemsUI() const;
    std::vector<Items::Item*> GetCurrentPageItems() const;
    std::vector<Items::Item*> GetCurrentPageOpenedItems() const;
    int GetCurrentPageItemPrice() const;
    int GetPageItemPrice(int pageIndex) const;

    // Opens the cell's item, charging the current page's price unless `free`. A purchase the player
    // cannot pay is refused (false), whoever asks.
    bool OpenItem(StoreItemComponent& cell, bool free);
    void ItemClickCallback(StoreItemComponent& cell);
    void UpdatePageIndex(int index);
    void StartDrag();
    int Coins() const;

    void OnEnable() override { Initialize(); }
    void OnDisable() override { Close(); }

private:
    QUORVEL_REFLECTED
    void SelectItemsFromSave();
    void ShowPageViewElements(const std::string* pageType);

    engine::Ref<StorePageSettings> _storePageSettings;
    engine::Ref<StoreItemComponent> _storeItemComponent;
    engine::Ref<Saving::InventorySave> _inventorySave;
    engine::Ref<engine::ui::RectTransform> _content;
    engine::Ref<StoreScrollSnap> _storeScrollSnap;
    std::vector<StorePageViewElements> _storePageViewElements;
    engine::Ref<quorvel::Runtime::IntObject> _currency;
    quorvel::Runtime::VariableRef<int32_t> _startItemPrice{300};
    quorvel::Runtime::VariableRef<int32_t> _itemPriceStep{100};
    std::vector<engine::Ref<StorePageComponent>> _pages;
    uint64_t _changeIndexToken = 0;
};

} // namespace Game::Scripts::Runtime::Store
