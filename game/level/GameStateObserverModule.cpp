/*
 * Stores the owning observer before running the module's own Init, so an override can already
 * reach it.
 */
#include "game/level/GameStateObserverModule.h"

#include "game/level/GameStateObserver.h"

namespace Game::Scripts::Runtime::Level {

void GameStateObserverModule::Init(GameStateObserver& owner) {
    observer = engine::Ref<GameStateObserver>(&owner);
    Init();
}

} // namespace Game::Scripts::Runtime::Level
