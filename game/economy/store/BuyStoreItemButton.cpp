/*
 * Ties the button's look to the coins and to the current page, and turns a press into a purchase.
 * Coin changes and page changes both end in UpdateInfo, which hides the button, greys it or lights
 * it up. OnClick gathers the page's closed cells and hands them to the Roulette routine, which
 * highlights them one after another and only then asks the StoreController to charge and open the
 * last one. Since payment comes at the very end, a run stopped by a page change or by disabling
 * costs nothing.
 */
#include "game/economy/store/BuyStoreItemButton.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/extensions/CollectionExt.h"
#include "game/economy/store/StoreController.h"
#include "game/economy/store/StoreItemComponent.h"

#include <algorithm>
#include <utility>

namespace Game::Scripts::Runtime::Store {

// The page subscription lasts from Awake to OnDestroy, not from enable to disable, because
// UpdateInfo hides the button's own object on a page with nothing left to open and OnPageChanged
// has to bring it back. The handler holds a Ref, so a late call on a destroyed button does
// nothing.
void BuyStoreItemButton::Awake() {
    if (_button.Empty()) _button = GetComponent<engine::ui::Button>();
    if (StoreController* store = _storeController.Get()) {
        engine::Ref<BuyStoreItemButton> self(this);
        _pageToken = store->onPageChanged.Add([self] {
            if (BuyStoreItemButton* b = self.Get()) b->OnPageChanged();
        });
    }
}

void BuyStoreItemButton::OnDestroy() {
    if (StoreController* store = _storeController.Get()) store->onPageChanged.Remove(_pageToken);
}

// Shows the object before refreshing, as the page left behind may have hidden it; Refresh hides it
// again if the new page is fully open. Stopping the roulette keeps a run from buying an item of
// the old page at the new page's price.
void BuyStoreItemButton::OnPageChanged() {
    gameObject().SetActive(true);
    Refresh();
    StopRoulette();
}

void BuyStoreItemButton::OnEnable() {
    _roulette = {};
    if (auto* coins = _currency.Get()) coins->BindEvent(this, &BuyStoreItemButton::UpdateInfo);
    Refresh();
}

void BuyStoreItemButton::OnDisable() {
    if (auto* coins = _currency.Get()) coins->UnbindEvent(this, &BuyStoreItemButton::UpdateInfo);
    StopRoulette();
}

void BuyStoreItemButton::StopRoulette() {
    StopRoutine(_roulette);
}

// A missing currency counts as 0 coins.
void BuyStoreItemButton::Refresh() {
    const auto* coins = _currency.Get();
    UpdateInfo(coins ? coins->Value() : 0);
}

// Having exactly the price is enough: at a price of 300, 300 coins light the button and 299 grey
// it. The price is read again on each call, because it grows with the number of opened items.
void BuyStoreItemButton::UpdateInfo(int32_t coins) {
    StoreController* store = _storeController.Get();
    if (!store) return;
    if (store->GetCurrentPageClosedItemsUI().empty()) {
        gameObject().SetActive(false);
        return;
    }
    const int price = store->GetCurrentPageItemPrice();
    if (engine::ui::Text* t = _textStars.Get()) t->SetText(std::to_string(price));
    if (coins < price)
        SetInactiveButton();
    else
        SetActiveButton();
}

void BuyStoreItemButton::Tint(const engine::Color& text, const engine::Color& coin) {
    if (engine::ui::Text* t = _textStars.Get()) t->SetColor(text);
    if (engine::ui::Text* t = _textOpen.Get()) t->SetColor(text);
    if (engine::ui::Image* i = _starImage.Get()) i->SetColor(coin);
}

void BuyStoreItemButton::SetActiveButton() {
    if (engine::ui::Button* b = _button.Get()) b->SetInteractable(true);
    Tint(_activeColor, engine::Color::White());
    if (engine::GameObject* fx = _buttonFx.Get()) fx->SetActive(true);
}

void BuyStoreItemButton::SetInactiveButton() {
    if (engine::ui::Button* b = _button.Get()) b->SetInteractable(false);
    Tint(_inactiveColor, _inactiveIconColor);
    if (engine::GameObject* fx = _buttonFx.Get()) fx->SetActive(false);
}

// Ignored while a run is in progress, so a double press cannot start two purchases.
void BuyStoreItemButton::OnClick() {
    StoreController* store = _storeController.Get();
    if (!store || _roulette.IsRunning()) return;
    // Held as Refs because the run spans many frames, and a cell may be destroyed before its turn.
    std::vector<engine::Ref<StoreItemComponent>> closed;
    for (StoreItemComponent* cell : store->GetCurrentPageClosedItemsUI())
        closed.push_back(cell);
    if (closed.empty()) return;
    // The button may be pressed a frame after the coins ran short; the store refuses then too.
    if (store->Coins() < store->GetCurrentPageItemPrice()) return;
    _roulette = StartRoutine(Roulette(std::move(closed)));
}

engine::Routine BuyStoreItemButton::Roulette(std::vector<engine::Ref<StoreItemComponent>> cells) {
    float pause = _firstPause, step = _decreasePauseStep;
    // Each cell gets a random key and the run follows the keys: every closed item is as likely.
    engine::Random& random = quorvel::Extensions::CollectionExt::Generator();
    std::vector<std::pair<uint64_t, engine::Ref<StoreItemComponent>>> keyed;
    keyed.reserve(cells.size());
    for (auto& cell : cells)
        keyed.emplace_back(random.NextBits(), cell);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    engine::Ref<StoreItemComponent> last;
    for (auto& [key, ref] : keyed) {
        StoreItemComponent* cell = ref.Get();
        if (!cell) continue;
        // Remembers the latest cell found alive, so if the final ones are gone the purchase falls
        // to the last one highlighted.
        last = ref;
        cell->HighLight(pause);
        co_await engine::WaitForSeconds(pause);
        pause -= step;
        step *= 0.5f;
    }
    // OpenItem checks the coins again, as they may have been spent during the run; in that case
    // nothing opens.
    if (StoreItemComponent* cell = last.Get())
        if (StoreController* store = _storeController.Get()) store->OpenItem(*cell, false);
    Refresh();
}

// Opens one closed item of the current page at once, with no roulette and no charge. Raw pointers
// are enough here, as nothing waits between listing the cells and opening one.
void BuyStoreItemButton::OpenRandomItem() {
    StoreController* store = _storeController.Get();
    if (!store) return;
    std::vector<StoreItemComponent*> closed = store->GetCurrentPageClosedItemsUI();
    if (closed.empty()) return;
    engine::Random& random = quorvel::Extensions::CollectionExt::Generator();
    store->OpenItem(*closed[static_cast<size_t>(random.Next(0, static_cast<int>(closed.size())))], true);
    Refresh();
}

} // namespace Game::Scripts::Runtime::Store

namespace St = Game::Scripts::Runtime::Store;

// Only the configured fields and the two callable methods are registered; _pageToken and _roulette
// are runtime state.
QUORVEL_TYPE_NAMED(St::BuyStoreItemButton, "BuyStoreItemButton") {
    type.Base<engine::Behaviour>()
        .Field<&St::BuyStoreItemButton::_button>("_button")
        .Field<&St::BuyStoreItemButton::_storeController>("_storeController")
        .Field<&St::BuyStoreItemButton::_textStars>("_textStars")
        .Field<&St::BuyStoreItemButton::_textOpen>("_textOpen")
        .Field<&St::BuyStoreItemButton::_starImage>("_starImage")
        .Field<&St::BuyStoreItemButton::_firstPause>("_firstPause")
        .Field<&St::BuyStoreItemButton::_decreasePauseStep>("_decreasePauseStep")
        .Field<&St::BuyStoreItemButton::_buttonFx>("_buttonFx")
        .Field<&St::BuyStoreItemButton::_activeColor>("_activeColor")
        .Field<&St::BuyStoreItemButton::_inactiveColor>("_inactiveColor")
        .Field<&St::BuyStoreItemButton::_inactiveIconColor>("_inactiveIconColor")
        .Field<&St::BuyStoreItemButton::_currency>("_currency")
        .Method<&St::BuyStoreItemButton::OnClick>("OnClick")
        .Method<&St::BuyStoreItemButton::OpenRandomItem>("OpenRandomItem");
}
