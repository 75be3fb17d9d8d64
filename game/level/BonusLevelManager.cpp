#include "game/level/BonusLevelManager.h"

#include "scenes/SceneHandle.h"
#include "scenes/WorldGraphManager.h"

namespace Game::Scripts::Runtime::Level {

using quorvel::Runtime::SceneManagement::SceneHandle;

bool BonusLevelManager::IsBonusLevel(const SceneHandle* handle) const {
    if (!handle) return false;
    for (auto& bonus : _bonusLevelHandles)
        if (bonus.Get() == handle) return true;
    return false;
}

bool BonusLevelManager::CurrentLevelIsBonus() const {
    return IsBonusLevel(quorvel::Runtime::SceneManagement::WorldGraphManager::LoadedLevelHandle());
}

void BonusLevelManager::SetBonusLevelHandles(std::vector<engine::Ref<SceneHandle>> handles) {
    _bonusLevelHandles = std::move(handles);
}

} // namespace Game::Scripts::Runtime::Level
