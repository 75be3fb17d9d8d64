/*
 * Turns the store's static opened, interacted and closed events into one flag, and hands out a
 * random closed item while that flag is set. Setup clears the flag, so only a store visit finished
 * after it can lead to an offer.
 */
#include "game/economy/trial/TempItemManager.h"

#include "foundation/extensions/CollectionExt.h"
#include "game/economy/items/Item.h"
#include "game/economy/store/StoreController.h"
#include "game/saving/ItemsSave.h"

namespace Game::Scripts::Runtime::Observers {

using Store::StoreController;

void TempItemManager::Init() {
    _lastRequestLevelNumber = -1;
    // The guard keeps a repeated Init from adding the handlers twice, though the level record
    // above is still reset.
    if (_subscribed) return;
    StoreController::shopOpened.Add(this, &TempItemManager::OnShopOpened);
    StoreController::shopInteracted.Add(this, &TempItemManager::OnShopInteracted);
    StoreController::shopClosed.Add(this, &TempItemManager::OnShopClosed);
    _subscribed = true;
}

void TempItemManager::Destroy() {
    StoreController::shopOpened.Remove(this, &TempItemManager::OnShopOpened);
    StoreController::shopInteracted.Remove(this, &TempItemManager::OnShopInteracted);
    StoreController::shopClosed.Remove(this, &TempItemManager::OnShopClosed);
    _subscribed = false;
}

void TempItemManager::Setup() {
    _shopWasOpenedAndNotInteracted = false;
}

bool TempItemManager::RequestItem(Items::Item*& item) {
    item = nullptr;
    const quorvel::Runtime::IntObject* level = _levelNumber.Get();
    Saving::ItemsSave* save = _save.Get();
    if (!_shopWasOpenedAndNotInteracted || !level || !save) return false;
    // After an offer at level 5, level 6 is refused and 7 allowed. The starting value of -1 lets
    // level 1 pass.
    if (level->Value() < _lastRequestLevelNumber + 2) return false;
    std::vector<Items::Item*> closed = save->GetClosedItems();
    if (closed.empty()) return false;
    // Recorded only once an item is certain, so an empty list does not use up the offer.
    _lastRequestLevelNumber = level->Value();
    item = quorvel::Extensions::CollectionExt::GetRandom(closed);
    return true;
}

} // namespace Game::Scripts::Runtime::Observers

namespace O = Game::Scripts::Runtime::Observers;

QUORVEL_TYPE_NAMED(O::TempItemManager, "TempItemManager") {
    type.Base<Game::Scripts::Runtime::Level::GameStateObserverModule>()
        .Field<&O::TempItemManager::_save>("_save")
        .Field<&O::TempItemManager::_levelNumber>("_levelNumber");
}
