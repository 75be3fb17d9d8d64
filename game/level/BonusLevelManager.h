// Tells which levels are bonus levels, for the modules and screens that treat them differently.
#pragma once

#include "game/level/GameStateObserverModule.h"

#include <vector>

namespace quorvel::Runtime::SceneManagement {
class SceneHandle;
}

namespace Game::Scripts::Runtime::Level {

class BonusLevelManager : public GameStateObserverModule {
public:
    BonusLevelManager() = default;

    bool IsBonusLevel(const quorvel::Runtime::SceneManagement::SceneHandle* handle) const;
    // Whether the level the level loader has loaded is one of the bonus levels.
    bool CurrentLevelIsBonus() const;

    void Init() override {}
    void Destroy() override {}
    void EarlySetup() override {}
    void Setup() override {}
    void LateSetup() override {}

    void
    SetBonusLevelHandles(std::vector<engine::Ref<quorvel::Runtime::SceneManagement::SceneHandle>> handles);

private:
    QUORVEL_REFLECTED
    std::vector<engine::Ref<quorvel::Runtime::SceneManagement::SceneHandle>> _bonusLevelHandles;
};

} // namespace Game::Scripts::Runtime::Level
