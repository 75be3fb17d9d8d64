// The chests screen: a fresh row of closed chests each showing, one key per opened chest, the
// best prize shown in advance (and kept out of reach during the first batch of keys), more keys
// for a video when they run out. The player can always leave once nothing more can be opened.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "foundation/data/IntObject.h"

#include <vector>

namespace engine::ui {
class Image;
}
namespace quorvel::Runtime::Saving {
class SaveSystem;
}
namespace Game::Scripts::Runtime::Store {
class AddKeysButton;
}
namespace Game::Scripts::Runtime::UI::ChestsMenu {
class ChestsABTester;
}

namespace Game::LumoraStore::Chest {

class ChestItem;

struct ChestData {
    engine::Ref<ChestItem> _chestItem;
    int32_t _weight = 1;
    ChestItem* Item() const { return _chestItem.Get(); }
    int32_t Weight() const { return _weight; }
};

class ChestController : public engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ChestClicked(ChestItem& chest);
    // Starts a batch of keys: hides the add-keys, decline and next buttons.
    void InitKeys();
    // Keys offered for the next video: the step of the batch just spent, the last step for
    // every later batch, none when there are no steps.
    int GetAdKeysNumber() const;
    bool IsAllChestOpened() const;

    const std::vector<engine::Ref<ChestItem>>& Chests() const { return _chestItems; }
    ChestItem* BestAward() const { return _highestPriceItem.Get(); }
    int Iteration() const { return _iteration; }
    const std::vector<int32_t>& KeysSteps() const { return _keysSteps; }

private:
    QUORVEL_REFLECTED
    void GenerateChests();
    void ShowBestAward();
    engine::Routine RevealChests();
    // Shows the way out: next once every chest is open or nothing more can be won, else more
    // keys for a video (with the decline button) when the keys ran out.
    void UpdateExit();
    void OnProgressionFound(const std::vector<int32_t>& steps);

    int32_t _totalChestAmount = 9;
    std::vector<int32_t> _keysSteps{3};
    engine::Ref<Game::Scripts::Runtime::UI::ChestsMenu::ChestsABTester> _abTester;
    std::vector<ChestData> _chestsStandard;
    engine::Ref<ChestItem> _itemChest;
    engine::Ref<engine::ui::Image> _bestAwardContent;
    engine::Ref<Game::Scripts::Runtime::Store::AddKeysButton> _addKeysButton;
    engine::Ref<engine::GameObject> _noThankYouButton;
    engine::Ref<engine::GameObject> _nextButton;
    engine::Ref<engine::GameObject> _content;
    float _delayShowChests = 0.1f;
    engine::Ref<quorvel::Runtime::IntObject> _keysCurrency;
    engine::Ref<quorvel::Runtime::Saving::SaveSystem> _saveSystem;
    int _iteration = 0;
    std::vector<engine::Ref<ChestItem>> _chestItems;
    engine::Ref<ChestItem> _highestPriceItem;
    engine::RoutineHandle _reveal;
    uint64_t _progressionToken = 0;
};

} // namespace Game::LumoraStore::Chest
