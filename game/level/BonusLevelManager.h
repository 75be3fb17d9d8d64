// Bonus levels: every few level numbers one of the bonus levels is offered (for a rewarded
// video) before play goes on. Decides before each level load which bonus level belongs to the
// coming level number, remembers whether it was offered at this number, and tells the modules
// and screens that treat bonus levels differently whether the loaded level is one.
#pragma once

#include "engine/core/Event.h"
#include "foundation/data/IntObject.h"
#include "game/level/GameStateObserverModule.h"

#include <vector>

namespace quorvel::Runtime::SceneManagement {
class SceneHandle;
}

namespace Game::Scripts::Runtime::Level {

class BonusLevelManager : public GameStateObserverModule {
public:
    // Asks for the current bonus level to be loaded.
    engine::Event<> bonusLevelLoadRequest;

    BonusLevelManager() = default;

    bool IsBonusLevel(const quorvel::Runtime::SceneManagement::SceneHandle* handle) const;
    // Whether the level the level loader has loaded is one of the bonus levels.
    bool CurrentLevelIsBonus() const;
    quorvel::Runtime::SceneManagement::SceneHandle* CurrentBonusLevel() const {
        return _currentBonusLevel.Get();
    }
    // True when the offer was already shown at this level number (the name reads the other way).
    bool didntOfferedAtThisLevel() const;
    void RegisterOffer();
    void LoadCurrentBonusLevel() { bonusLevelLoadRequest.Invoke(); }

    void Init() override;
    void Destroy() override {}
    // Chooses the bonus level of the coming level number.
    void EarlySetup() override;
    void Setup() override {}
    void LateSetup() override {}

    void
    SetBonusLevelHandles(std::vector<engine::Ref<quorvel::Runtime::SceneManagement::SceneHandle>> handles);
    void SetFrequency(int32_t frequency) { _frequency = frequency; }
    void SetLevelNumber(quorvel::Runtime::IntObject* levelNumber) {
        _levelNumber = engine::Ref<quorvel::Runtime::IntObject>(levelNumber);
    }

private:
    QUORVEL_REFLECTED
    int32_t LevelNumber() const;

    int32_t _frequency = 5;
    std::vector<engine::Ref<quorvel::Runtime::SceneManagement::SceneHandle>> _bonusLevelHandles;
    engine::Ref<quorvel::Runtime::IntObject> _levelNumber;
    engine::Ref<quorvel::Runtime::SceneManagement::SceneHandle> _currentBonusLevel;
    int64_t _lastOfferedLevel = -1;
};

} // namespace Game::Scripts::Runtime::Level
