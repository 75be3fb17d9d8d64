// Content registrations of the level-play modules.
#include "engine/core/Reflection.h"
#include "game/level/BonusLevelManager.h"
#include "scenes/SceneHandle.h"

namespace L = Game::Scripts::Runtime::Level;

QUORVEL_TYPE_NAMED(L::GameStateObserverModule, "GameStateObserverModule") {
    type.Base<engine::Asset>();
}
QUORVEL_TYPE_NAMED(L::BonusLevelManager, "BonusLevelManager") {
    type.Base<L::GameStateObserverModule>().Field<&L::BonusLevelManager::_bonusLevelHandles>(
        "_bonusLevelHandles");
}
