// Content registrations of the gift module and its menus.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "foundation/data/IntObject.h"
#include "game/economy/opening/ItemMenus.h"
#include "game/economy/opening/ItemOpener.h"
#include "game/integrations/RewardAdButton.h"
#include "game/level/BonusLevelManager.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"

namespace I = Game::Scripts::Runtime::Items;

// openingProgress and lastOpeningProgress are not registered: they start at NO_PROGRESS and are
// worked out when a level is cleared. _openItemsOnLevels may be listed in any order, since
// OnAfterDeserialize sorts it.
QUORVEL_TYPE_NAMED(I::ItemOpener, "ItemOpener") {
    type.Base<Game::Scripts::Runtime::Level::GameStateObserverModule>()
        .Field<&I::ItemOpener::_completedLevels>("_completedLevels")
        .Field<&I::ItemOpener::_itemsSave>("_itemsSave")
        .Field<&I::ItemOpener::_inventorySave>("_inventorySave")
        .Field<&I::ItemOpener::_bonusLevelManager>("_bonusLevelManager")
        .Field<&I::ItemOpener::_openItemsOnLevels>("_openItemsOnLevels")
        .Method<&I::ItemOpener::OpenItem>("OpenItem");
}
// The gift menu closes only the direct children of _menuGroup, so the menus it chooses between
// belong directly under that object. Each reference is tested before use, and without an opener
// the menu goes straight to _nextMenu.
QUORVEL_TYPE_NAMED(I::ItemGiftMenu, "ItemGiftMenu") {
    type.Base<engine::Behaviour>()
        .Field<&I::ItemGiftMenu::_itemOpener>("_itemOpener")
        .Field<&I::ItemGiftMenu::_skinIcon>("_skinIcon")
        .Field<&I::ItemGiftMenu::_openMenu>("_openMenu")
        .Field<&I::ItemGiftMenu::_nextMenu>("_nextMenu")
        .Field<&I::ItemGiftMenu::_progressMenu>("_progressMenu")
        .Field<&I::ItemGiftMenu::_menuGroup>("_menuGroup");
}
// The fill time is the constant BAR_FILL_SECONDS and not a field, unlike _barFillDur in the open
// menu. If either reference is unset, the bar is left as it is.
QUORVEL_TYPE_NAMED(I::ItemProgressMenu, "ItemProgressMenu") {
    type.Base<engine::Behaviour>()
        .Field<&I::ItemProgressMenu::_bar>("_bar")
        .Field<&I::ItemProgressMenu::_itemOpener>("_itemOpener");
}
QUORVEL_TYPE_NAMED(I::ItemOpenMenu, "ItemOpenMenu") {
    type.Base<engine::Behaviour>()
        .Field<&I::ItemOpenMenu::_itemOpener>("_itemOpener")
        .Field<&I::ItemOpenMenu::_adButton>("_adButton")
        .Field<&I::ItemOpenMenu::_nButton>("_nButton")
        .Field<&I::ItemOpenMenu::_nButtonDelay>("_nButtonDelay")
        .Field<&I::ItemOpenMenu::_particle>("_particle")
        .Field<&I::ItemOpenMenu::_nextMenu>("_nextMenu")
        .Field<&I::ItemOpenMenu::_barFillDur>("_barFillDur")
        .Field<&I::ItemOpenMenu::_progressBar>("_progressBar")
        .Field<&I::ItemOpenMenu::_giftIcon>("_giftIcon")
        .Field<&I::ItemOpenMenu::_itemIcon>("_itemIcon")
        .Field<&I::ItemOpenMenu::_shakeDur>("_shakeDur")
        .Field<&I::ItemOpenMenu::_shakeAmp>("_shakeAmp")
        .Field<&I::ItemOpenMenu::_shakeCurve>("_shakeCurve")
        .Field<&I::ItemOpenMenu::_giftScaleOutDur>("_giftScaleOutDur")
        .Field<&I::ItemOpenMenu::_itemScaleInDur>("_itemScaleInDur")
        .Method<&I::ItemOpenMenu::OpenItem>("OpenItem")
        .Method<&I::ItemOpenMenu::NoThanksCallback>("NoThanksCallback");
}
