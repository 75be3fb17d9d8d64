// Offers a closed item to try for one level to a player who looked into the store and left it
// without buying or equipping anything, at most every other level.
#pragma once

#include "foundation/data/IntObject.h"
#include "game/level/GameStateObserverModule.h"

namespace Game::Scripts::Runtime {
namespace Items {
class Item;
}
namespace Saving {
class ItemsSave;
}
} // namespace Game::Scripts::Runtime

namespace Game::Scripts::Runtime::Observers {

class TempItemManager : public Level::GameStateObserverModule {
public:
    TempItemManager() = default;

    // An item to offer now, or false; an offer counts for this level whether or not it is taken.
    bool RequestItem(Items::Item*& item);

    void Init() override;
    void Destroy() override;
    void EarlySetup() override {}
    void Setup() override;
    void LateSetup() override {}

    void OnShopOpened() { _shopInteracted = false; }
    void OnShopInteracted() { _shopInteracted = true; }
    void OnShopClosed() { _shopWasOpenedAndNotInteracted = !_shopInteracted; }

private:
    QUORVEL_REFLECTED
    engine::Ref<Saving::ItemsSave> _save;
    engine::Ref<quorvel::Runtime::IntObject> _levelNumber;
    int64_t _lastRequestLevelNumber = -1;
    bool _shopWasOpenedAndNotInteracted = false;
    bool _shopInteracted = false;
    bool _subscribed = false;
};

} // namespace Game::Scripts::Runtime::Observers
