// The gift worked towards over cleared levels: when a level is cleared it picks a closed item as
// the gift (if none is chosen yet) and works out how far the completed-level count has come
// towards the next milestone. The win screen shows that progress and lets the player take it.
#pragma once

#include "game/level/GameStateObserverModule.h"

#include <vector>

namespace quorvel::Runtime {
class IntObject;
}
namespace Game::Scripts::Runtime::Items {
class Item;
}
namespace Game::Scripts::Runtime::Saving {
class ItemsSave;
class InventorySave;
} // namespace Game::Scripts::Runtime::Saving
namespace Game::Scripts::Runtime::Level {
class BonusLevelManager;
}

namespace Game::Scripts::Runtime::Items {

class ItemOpener : public Level::GameStateObserverModule {
public:
    static constexpr float NO_PROGRESS = -1.0f;

    ItemOpener() = default;

    float openingProgress = NO_PROGRESS;
    float lastOpeningProgress = NO_PROGRESS;

    bool HasItem() const { return OpeningItem() != nullptr; }
    Item* OpeningItem() const;
    void SetOpeningItem(Item* item);

    void Init() override;
    void Destroy() override;
    void EarlySetup() override {}
    void Setup() override {}
    void LateSetup() override {}

    // Picks the gift and its progress, just before the level counts as cleared.
    void BeforeLevelCleared();
    // The gift is taken: owned, equipped for good, forgotten as the gift, and everything saved.
    void OpenItem();

    // Progress towards the first milestone at or above `completed` from the one before it (or 0):
    // false when every milestone lies behind.
    static bool MilestoneProgress(const std::vector<int>& milestones, int completed, float& last,
                                  float& progress);

    void OnAfterDeserialize() override;

    // For code and tests that build the opener without content.
    void SetUp(quorvel::Runtime::IntObject* completedLevels, Saving::ItemsSave* items,
               Saving::InventorySave* inventory, Level::BonusLevelManager* bonus,
               std::vector<int> milestones);

private:
    QUORVEL_REFLECTED
    void SelectItem();
    void UpdateOpeningProgress();

    engine::Ref<quorvel::Runtime::IntObject> _completedLevels;
    engine::Ref<Saving::ItemsSave> _itemsSave;
    engine::Ref<Saving::InventorySave> _inventorySave;
    engine::Ref<Level::BonusLevelManager> _bonusLevelManager;
    std::vector<int> _openItemsOnLevels;
};

} // namespace Game::Scripts::Runtime::Items
