/*
 * Builds the store's pages and cells from the page settings, tracks the current page, and handles
 * choosing and buying items. Initialize creates one page object per settings page and subscribes
 * to the scroll snap; Close undoes both. Page queries, prices and the visible page elements all
 * depend on the snap's current index. Clicks and purchases change the item or the inventory, then
 * SelectItemsFromSave redraws the selection from the inventory.
 */
#include "game/economy/store/StoreController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/items/Item.h"
#include "game/economy/items/Skin.h"
#include "game/economy/items/StorePageSettings.h"
#include "game/economy/items/Weapon.h"
#include "game/economy/store/StoreItemComponent.h"
#include "game/economy/store/StoreScrollSnap.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"
#include "saving/SaveSystem.h"

namespace Game::Scripts::Runtime::Store {

namespace {
// A missing cell, or a cell without an item, counts as not opened.
bool IsOpened(const StoreItemComponent* cell) {
    return cell && cell->Item() && cell->Item()->opened;
}
} // namespace

// Call Close before building again: pages are appended to _pages, whose positions must match the
// page indexes of the settings.
void StoreController::Initialize() {
    StorePageSettings* settings = _storePageSettings.Get();
    engine::ui::RectTransform* content = _content.Get();
    StoreItemComponent* cellTemplate = _storeItemComponent.Get();
    if (!settings || !content || !cellTemplate) {
        engine::Log::Error("StoreController needs its page settings, content and cell template", this);
        return;
    }
    const auto& pages = settings->StorePages();
    const int count = static_cast<int>(pages.size());
    // Lays the pages out side by side, one column each, with the content as wide as all of them: 4
    // pages of 1000 give 4000. The column count is kept at 1 or more even with no pages.
    if (auto* grid = content->GetComponent<engine::ui::GridLayoutGroup>()) {
        grid->SetConstraint(engine::ui::GridConstraint::FixedColumnCount);
        grid->SetConstraintCount(std::max(count, 1));
        content->SetSizeDelta({grid->CellSize().x * static_cast<float>(count), 0});
    }
    engine::Ref<StoreController> self(this);
    for (const StorePage& page : pages) {
        // A page's own template is optional; without one an empty object is created and gets its
        // StorePageComponent below.
        auto* pageTemplate = dynamic_cast<StorePageComponent*>(page.Page());
        engine::GameObject& pageObject =
            pageTemplate ? engine::GameObject::Instantiate(pageTemplate->gameObject(), &content->transform())
                         : engine::GameObject::Create("Page");
        if (!pageTemplate) pageObject.transform().SetParent(&content->transform(), false);
        pageObject.SetActive(true);
        auto* pageComponent = pageObject.GetComponent<StorePageComponent>();
        if (!pageComponent) pageComponent = &pageObject.AddComponent<StorePageComponent>();
        for (const auto& itemRef : page.Items()) {
            Items::Item* item = itemRef.Get();
            if (!item) continue;
            engine::GameObject& cellObject =
                engine::GameObject::Instantiate(cellTemplate->gameObject(), &pageObject.transform());
            cellObject.SetActive(true);
            auto* cell = cellObject.GetComponent<StoreItemComponent>();
            if (!cell) continue;
            // The cell's callback holds a Ref to the store, so a click that outlives the store is
            // ignored.
            cell->Init(item, [self](StoreItemComponent& c) {
                if (StoreController* store = self.Get()) store->ItemClickCallback(c);
            });
            pageComponent->items.push_back(cell);
        }
        // Added even when the page has no items, to keep positions in step with the settings.
        _pages.push_back(pageComponent);
    }
    if (StoreScrollSnap* snap = _storeScrollSnap.Get()) {
        snap->Init();
        // The listener is added after Init, so the starting page is passed to UpdatePageIndex by
        // hand.
        _changeIndexToken = snap->onChangeIndex.Add([self](int i) {
            if (StoreController* store = self.Get()) store->UpdatePageIndex(i);
        });
        UpdatePageIndex(snap->CurrentIndex());
    } else {
        UpdatePageIndex(0);
    }
    // Needs the finished cells, as it walks through them to mark the selected ones.
    SelectItemsFromSave();
    shopOpened.Invoke();
}

// Unsubscribes before destroying the pages, so no index change reaches a half-closed store. With
// _pages empty, the cell queries return nothing until the next Initialize.
void StoreController::Close() {
    if (StoreScrollSnap* snap = _storeScrollSnap.Get()) snap->onChangeIndex.Remove(_changeIndexToken);
    _changeIndexToken = 0;
    for (auto& page : _pages)
        if (StorePageComponent* p = page.Get()) engine::Object::Destroy(&p->gameObject());
    _pages.clear();
    ShowPageViewElements(nullptr);
    shopClosed.Invoke();
}

std::vector<StoreItemComponent*> StoreController::StoreItems() const {
    std::vector<StoreItemComponent*> out;
    for (const auto& page : _pages)
        if (const StorePageComponent* p = page.Get())
            for (const auto& cell : p->items)
                if (StoreItemComponent* c = cell.Get()) out.push_back(c);
    return out;
}

int StoreController::CurrentPageIndex() const {
    const StoreScrollSnap* snap = _storeScrollSnap.Get();
    return snap ? snap->CurrentIndex() : 0;
}

// Empty when the index has no built page, as before Initialize or after Close.
std::vector<StoreItemComponent*> StoreController::GetCurrentPageItemsUI() const {
    std::vector<StoreItemComponent*> out;
    const int index = CurrentPageIndex();
    if (index < 0 || index >= static_cast<int>(_pages.size())) return out;
    if (const StorePageComponent* page = _pages[static_cast<size_t>(index)].Get())
        for (const auto& cell : page->items)
            if (StoreItemComponent* c = cell.Get()) out.push_back(c);
    return out;
}

// Goes by the item's opened flag, not the cell's look. Cells without an item appear neither here
// nor among the opened ones.
std::vector<StoreItemComponent*> StoreController::GetCurrentPageClosedItemsUI() const {
    std::vector<StoreItemComponent*> out;
    for (StoreItemComponent* c : GetCurrentPageItemsUI())
        if (c->Item() && !c->Item()->opened) out.push_back(c);
    return out;
}

std::vector<StoreItemComponent*> StoreController::GetCurrentPageOpenedItemsUI() const {
    std::vector<StoreItemComponent*> out;
    for (StoreItemComponent* c : GetCurrentPageItemsUI())
        if (IsOpened(c)) out.push_back(c);
    return out;
}

// Reads the settings instead of the built cells, so it doesn't depend on Initialize. A negative
// index is raised to 0 first, as the cast to size_t would turn it into a huge number.
std::vector<Items::Item*> StoreController::GetCurrentPageItems() const {
    const StorePageSettings* settings = _storePageSettings.Get();
    return settings ? settings->GetPageItems(static_cast<size_t>(std::max(CurrentPageIndex(), 0)))
                    : std::vector<Items::Item*>{};
}

std::vector<Items::Item*> StoreController::GetCurrentPageOpenedItems() const {
    std::vector<Items::Item*> out;
    for (Items::Item* item : GetCurrentPageItems())
        if (item->opened) out.push_back(item);
    return out;
}

// The price rises with the opened items of the page, the first of them not adding a step. With a
// start price of 100 and a step of 50, one opened item gives 100, three give 200, and none gives
// 50.
int StoreController::GetPageItemPrice(int pageIndex) const {
    const StorePageSettings* settings = _storePageSettings.Get();
    int opened = 0;
    if (settings && pageIndex >= 0)
        for (const Items::Item* item : settings->GetPageItems(static_cast<size_t>(pageIndex)))
            if (item->opened) ++opened;
    return _startItemPrice.Value() + _itemPriceStep.Value() * (opened - 1);
}

int StoreController::GetCurrentPageItemPrice() const {
    return GetPageItemPrice(CurrentPageIndex());
}

int StoreController::Coins() const {
    const quorvel::Runtime::IntObject* coins = _currency.Get();
    return coins ? coins->Value() : 0;
}

// A null page type hides every view's objects. Views are applied in list order, so an object
// listed in two of them keeps the state set by the later one.
void StoreController::ShowPageViewElements(const std::string* pageType) {
    for (const StorePageViewElements& view : _storePageViewElements) {
        const bool show = pageType && view._pageType == *pageType;
        for (const auto& go : view._gameObjects)
            if (engine::GameObject* g = go.Get()) g->SetActive(show);
    }
}

// Listeners are told even when there are no pages. They get no index and ask the store for the
// current page, which comes from the scroll snap and not from this argument.
void StoreController::UpdatePageIndex(int index) {
    onPageChanged.Invoke();
    const StorePageSettings* settings = _storePageSettings.Get();
    const int count = settings ? static_cast<int>(settings->StorePages().size()) : 0;
    // Returns before the clamp, whose upper bound would be -1 with no pages. With 4 pages, an
    // index of 4 becomes 3 and -1 becomes 0.
    if (count == 0) {
        ShowPageViewElements(nullptr);
        return;
    }
    index = std::clamp(index, 0, count - 1);
    ShowPageViewElements(&settings->StorePages()[static_cast<size_t>(index)].PageType());
}

// Hides the page-specific elements during a drag; UpdatePageIndex shows the right ones again.
void StoreController::StartDrag() {
    ShowPageViewElements(nullptr);
}

// Clears every cell on every page before marking, so an old choice can't linger. A weapon and a
// skin can be selected at the same time. The item test keeps an empty cell from matching an unset
// weapon or skin.
void StoreController::SelectItemsFromSave() {
    const Saving::InventorySave* inventory = _inventorySave.Get();
    const Items::Item* weapon = inventory ? inventory->CurrentWeapon() : nullptr;
    const Items::Item* skin = inventory ? inventory->CurrentSkin() : nullptr;
    for (StoreItemComponent* cell : StoreItems()) {
        cell->Deselect();
        if (cell->Item() && (cell->Item() == weapon || cell->Item() == skin)) cell->Select();
    }
}

// Only an opened item that isn't already selected reacts. The cell is not marked directly: the
// inventory is asked for the change, and the selection is then read back from it.
void StoreController::ItemClickCallback(StoreItemComponent& cell) {
    if (cell.IsSelected() || !IsOpened(&cell)) return;
    shopInteracted.Invoke();
    if (Saving::InventorySave* inventory = _inventorySave.Get())
        inventory->RequestItemChange(cell.Item(), false);
    SelectItemsFromSave();
}

// Opens the cell's item, charging for it unless free, and returns false with nothing changed if
// there is no item, it is already open or the coins fall short. The charge is the current page's
// price, so a paid cell must belong to that page.
bool StoreController::OpenItem(StoreItemComponent& cell, bool free) {
    Items::Item* item = cell.Item();
    if (!item || item->opened) return false;
    if (!free) {
        // Read before the item is marked opened, since that raises the price: with a start of 100,
        // a step of 50 and two items opened, this one costs 150 and the next 200.
        const int price = GetCurrentPageItemPrice();
        quorvel::Runtime::IntObject* coins = _currency.Get();
        if (!coins || coins->Value() < price) {
            engine::Log::Info("Not enough coins to open " + item->Name(), this);
            return false;
        }
        coins->SetValue(coins->Value() - price);
    }
    cell.Unlock();
    item->opened = true;
    // The new item is requested as the current one before saving, so the save covers the payment,
    // the opened flag and the choice together. The selection is then redrawn from the inventory.
    if (Saving::InventorySave* inventory = _inventorySave.Get()) inventory->RequestItemChange(item, false);
    if (auto* saves = quorvel::Runtime::Saving::SaveSystem::Instance()) saves->TrySaveAll();
    SelectItemsFromSave();
    shopInteracted.Invoke();
    return true;
}

} // namespace Game::Scripts::Runtime::Store

namespace St = Game::Scripts::Runtime::Store;

QUORVEL_TYPE_NAMED(St::StorePageComponent, "StorePageComponent") {
    type.Base<engine::Behaviour>();
}
QUORVEL_TYPE_NAMED(St::StorePageViewElements, "StorePageViewElements") {
    type.Field<&St::StorePageViewElements::_pageType>("_pageType")
        .Field<&St::StorePageViewElements::_gameObjects>("_gameObjects");
}
// The built pages and the subscription token are left out: Initialize fills them and Close resets
// them.
QUORVEL_TYPE_NAMED(St::StoreController, "StoreController") {
    type.Base<engine::Behaviour>()
        .Field<&St::StoreController::_storePageSettings>("_storePageSettings")
        .Field<&St::StoreController::_storeItemComponent>("_storeItemComponent")
        .Field<&St::StoreController::_inventorySave>("_inventorySave")
        .Field<&St::StoreController::_content>("_content")
        .Field<&St::StoreController::_storeScrollSnap>("_storeScrollSnap")
        .Field<&St::StoreController::_storePageViewElements>("_storePageViewElements")
        .Field<&St::StoreController::_currency>("_currency")
        .Field<&St::StoreController::_startItemPrice>("_startItemPrice")
        .Field<&St::StoreController::_itemPriceStep>("_itemPriceStep")
        .Method<&St::StoreController::StartDrag>("StartDrag");
}
