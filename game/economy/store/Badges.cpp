/*
 * Shows a badge image while a currency meets some condition. BadgeCounter listens to the currency
 * while it is enabled and passes each value to OnCurrencyChanged, whose answer switches the
 * image's object. ShopBadgeCounter answers by comparing the coins with the item price of each
 * store page.
 */
#include "game/economy/store/Badges.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/economy/items/Item.h"
#include "game/economy/items/StorePageSettings.h"
#include "game/economy/store/StoreController.h"

namespace Game::Scripts::Runtime::UI {

void BadgeCounter::OnEnable() {
    if (auto* c = _currency.Get()) {
        c->BindEvent(this, &BadgeCounter::UpdateState);
        // Sets the badge from the current amount at once, as the currency may have changed while
        // the badge was disabled.
        UpdateState(c->Value());
    }
}

void BadgeCounter::OnDisable() {
    if (auto* c = _currency.Get()) c->UnbindEvent(this, &BadgeCounter::UpdateState);
}

void BadgeCounter::UpdateState(int32_t value) {
    // The image needs an object of its own: if it shared this component's object, hiding it would
    // also disable the component and unbind it from the currency.
    if (engine::ui::Image* image = _image.Get()) image->gameObject().SetActive(OnCurrencyChanged(value));
}

bool BadgeCounter::Shown() const {
    const engine::ui::Image* image = _image.Get();
    return image && image->gameObject().ActiveSelf();
}

// One page with a closed item at an affordable price is enough. Without page settings the badge
// stays hidden.
bool ShopBadgeCounter::OnCurrencyChanged(int32_t coins) {
    const Store::StorePageSettings* settings = _storePageSettings.Get();
    if (!settings) return false;
    const Store::StoreController* store = _storeController.Get();
    const auto& pages = settings->StorePages();
    for (size_t i = 0; i < pages.size(); ++i) {
        int opened = 0, closed = 0;
        for (const auto& ref : pages[i].Items())
            if (const Items::Item* item = ref.Get()) (item->opened ? opened : closed) += 1;
        // A page with nothing left to buy is no reason to visit the shop.
        if (closed == 0) continue;
        // The store's own price is used when a store is set. The fallback grows with the opened
        // items on the page: with the defaults, one opened item gives 300 and three give 300 + 100
        // × 2 = 500.
        const int price = store ? store->GetPageItemPrice(static_cast<int>(i))
                                : _startItemPrice + _itemPriceStep * (opened - 1);
        if (coins >= price) return true;
    }
    return false;
}

} // namespace Game::Scripts::Runtime::UI

namespace GUI = Game::Scripts::Runtime::UI;

// BadgeCounter is abstract, so this block serves as the base that supplies _currency and _image to
// the concrete badges.
QUORVEL_TYPE_NAMED(GUI::BadgeCounter, "BadgeCounter") {
    type.Base<engine::Behaviour>()
        .Field<&GUI::BadgeCounter::_currency>("_currency")
        .Field<&GUI::BadgeCounter::_image>("_image");
}
QUORVEL_TYPE_NAMED(GUI::ShopBadgeCounter, "ShopBadgeCounter") {
    type.Base<GUI::BadgeCounter>()
        .Field<&GUI::ShopBadgeCounter::_storePageSettings>("_storePageSettings")
        .Field<&GUI::ShopBadgeCounter::_storeController>("_storeController")
        .Field<&GUI::ShopBadgeCounter::_startItemPrice>("_startItemPrice")
        .Field<&GUI::ShopBadgeCounter::_itemPriceStep>("_itemPriceStep");
}
QUORVEL_TYPE_NAMED(GUI::CurrencyCounterIdentifier, "CurrencyCounterIdentifier") {
    type.Base<engine::Behaviour>().Field<&GUI::CurrencyCounterIdentifier::_currency>("_currency");
}
