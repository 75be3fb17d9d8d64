// A level-wide game feature (death analysis, keys, gifts, daily bonus, temporary items, bonus
// levels) that the game state observer calls at fixed points of every level.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"

namespace Game::Scripts::Runtime::Level {

class GameStateObserver;

class GameStateObserverModule : public engine::Asset {
public:
    engine::Ref<GameStateObserver> observer;

    // Once, when the observer's scene starts.
    void Init(GameStateObserver& owner);

    virtual void Init() = 0;
    // When the observer's scene goes.
    virtual void Destroy() = 0;
    // Before every level load, after the observer forgot the last level's characters.
    virtual void EarlySetup() = 0;
    // When a level scene has loaded.
    virtual void Setup() = 0;
    // One frame after Setup.
    virtual void LateSetup() = 0;

protected:
    GameStateObserverModule() = default;
};

} // namespace Game::Scripts::Runtime::Level
