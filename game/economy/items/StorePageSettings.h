// The store's pages and the items on each, in page order: the one list every item of the game
// comes from (the items save builds its item list from it).
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace Game::Scripts::Runtime::Items {
class Item;
}

namespace Game::Scripts::Runtime::Store {

class StorePage {
public:
    const std::string& PageType() const { return _pageType; }
    const std::vector<engine::Ref<Items::Item>>& Items() const { return _items; }
    // The page object the store copies for this page (a StorePageComponent of a prefab).
    engine::Component* Page() const { return _storePage.Get(); }

    engine::Ref<engine::Component> _storePage;
    std::string _pageType;
    std::vector<engine::Ref<Items::Item>> _items;
};

class StorePageSettings : public engine::Asset {
public:
    const std::vector<StorePage>& StorePages() const { return _storePages; }
    // Every item of every page, page by page.
    std::vector<Items::Item*> GetAllItems() const;
    std::vector<Items::Item*> GetPageItems(size_t pageIndex) const;
    void SetStorePages(std::vector<StorePage> pages) { _storePages = std::move(pages); }

private:
    QUORVEL_REFLECTED
    std::vector<StorePage> _storePages;
};

} // namespace Game::Scripts::Runtime::Store
