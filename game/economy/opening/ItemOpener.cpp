/*
 * Keeps one gift at a time and measures the progress towards it. On beforeLevelCleared, SelectItem
 * keeps or draws the gift, then UpdateOpeningProgress places the completed-level count between two
 * milestones. The gift itself is held by the inventory save, so without that save there is none;
 * the two progress values are held here for the menus to read. OpenItem ends the cycle by clearing
 * the gift, which makes the next cleared level draw another.
 */
#include "game/economy/opening/ItemOpener.h"

#include "foundation/data/IntObject.h"
#include "foundation/extensions/CollectionExt.h"
#include "game/economy/items/Weapon.h"
#include "game/level/BonusLevelManager.h"
#include "game/level/GameStateObserver.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"
#include "saving/SaveSystem.h"

#include <algorithm>

namespace Game::Scripts::Runtime::Items {

using quorvel::Extensions::CollectionExt;

void ItemOpener::SetUp(quorvel::Runtime::IntObject* completedLevels, Saving::ItemsSave* items,
                       Saving::InventorySave* inventory, Level::BonusLevelManager* bonus,
                       std::vector<int> milestones) {
    _completedLevels = completedLevels;
    _itemsSave = items;
    _inventorySave = inventory;
    _bonusLevelManager = bonus;
    _openItemsOnLevels = std::move(milestones);
    // Milestones passed in by code need the same sorting as loaded ones, because MilestoneProgress
    // takes the first match and the entry before it.
    OnAfterDeserialize();
}

void ItemOpener::OnAfterDeserialize() {
    // Milestones are read as an ascending list.
    std::sort(_openItemsOnLevels.begin(), _openItemsOnLevels.end());
}

Item* ItemOpener::OpeningItem() const {
    return _inventorySave ? _inventorySave->CurrentOpeningItem() : nullptr;
}

void ItemOpener::SetOpeningItem(Item* item) {
    if (_inventorySave) _inventorySave->SetCurrentOpeningItem(item);
}

void ItemOpener::Init() {
    if (observer) observer->beforeLevelCleared.Add(this, &ItemOpener::BeforeLevelCleared);
}

void ItemOpener::Destroy() {
    if (observer) observer->beforeLevelCleared.Remove(this, &ItemOpener::BeforeLevelCleared);
}

void ItemOpener::BeforeLevelCleared() {
    SelectItem();
    // Selection has to come first, since it may set or clear the gift. Without a gift the old
    // progress values stay, so readers must check HasItem too.
    if (HasItem()) UpdateOpeningProgress();
}

void ItemOpener::SelectItem() {
    // An unopened gift is kept from level to level; one that has been opened by other means in the
    // meantime is replaced.
    if (Item* current = OpeningItem(); current && !current->opened) return;
    if (!_itemsSave) return;
    std::vector<Item*> closed = _itemsSave->GetClosedItems();
    // When no closed item is left, null is stored below and the gift is cleared.
    Item* drawn = closed.empty() ? nullptr : CollectionExt::GetRandom(closed);
    // The gift worked towards after the first level is a weapon while a closed one is left;
    // when none is, the drawn item stays the gift.
    if (drawn && _completedLevels && _completedLevels->Value() == 1 && !dynamic_cast<Weapon*>(drawn)) {
        std::vector<Item*> weapons;
        for (Item* item : closed)
            if (dynamic_cast<Weapon*>(item)) weapons.push_back(item);
        if (!weapons.empty()) drawn = CollectionExt::GetRandom(weapons);
    }
    SetOpeningItem(drawn);
}

bool ItemOpener::MilestoneProgress(const std::vector<int>& milestones, int completed, float& last,
                                   float& progress) {
    // A milestone equal to the count still counts as the next one, which is what lets progress
    // reach 1. With milestones 3 and 6, a count of 3 gives last 0.67 and progress 1, while a count
    // of 4 gives last 0 and progress 0.33.
    auto next = std::find_if(milestones.begin(), milestones.end(), [&](int m) { return m >= completed; });
    if (next == milestones.end()) return false;
    const float from = next == milestones.begin() ? 0.0f : static_cast<float>(*(next - 1));
    const float to = static_cast<float>(*next);
    auto inverseLerp = [&](float v) {
        // The equality test avoids dividing 0 by 0 when the first milestone is 0. The clamp covers
        // a count of 0, where the previous count of -1 would give a negative value.
        return from == to ? 0.0f : std::clamp((v - from) / (to - from), 0.0f, 1.0f);
    };
    last = inverseLerp(static_cast<float>(completed) - 1.0f);
    progress = inverseLerp(static_cast<float>(completed));
    return true;
}

void ItemOpener::UpdateOpeningProgress() {
    const int completed = _completedLevels ? _completedLevels->Value() : 0;
    float last = NO_PROGRESS, progress = NO_PROGRESS;
    // Past the last milestone progress stays at NO_PROGRESS, while lastOpeningProgress keeps its
    // earlier value.
    if (MilestoneProgress(_openItemsOnLevels, completed, last, progress)) lastOpeningProgress = last;
    const bool bonus = _bonusLevelManager && _bonusLevelManager->CurrentLevelIsBonus();
    // A bonus level hides the progress only; lastOpeningProgress has already been updated above.
    openingProgress = bonus ? NO_PROGRESS : progress;
}

void ItemOpener::OpenItem() {
    Item* item = OpeningItem();
    if (!item) return;
    item->opened = true;
    // _inventorySave needs no test here, because OpeningItem returns an item only when that save
    // is set.
    _inventorySave->RequestItemChange(item, false);
    SetOpeningItem(nullptr);
    // Saving comes last so that the opened flag, the inventory change and the cleared gift are all
    // in place when it runs.
    if (auto* system = quorvel::Runtime::Saving::SaveSystem::Instance()) system->SaveAll();
}

} // namespace Game::Scripts::Runtime::Items
