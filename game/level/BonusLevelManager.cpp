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

int32_t BonusLevelManager::LevelNumber() const {
    const quorvel::Runtime::IntObject* level = _levelNumber.Get();
    return level ? level->Value() : 0;
}

bool BonusLevelManager::didntOfferedAtThisLevel() const {
    return _lastOfferedLevel == LevelNumber();
}

void BonusLevelManager::RegisterOffer() {
    _lastOfferedLevel = LevelNumber();
}

void BonusLevelManager::Init() {
    _lastOfferedLevel = -1;
    EarlySetup();
}

void BonusLevelManager::EarlySetup() {
    _currentBonusLevel = {};
    const int64_t n = LevelNumber();
    const int64_t count = static_cast<int64_t>(_bonusLevelHandles.size());
    // Level numbers start at 1; a level 0, no frequency or no bonus levels offer nothing
    // rather than a bonus level at index -1 or a division by zero.
    if (n < 1 || _frequency <= 0 || count == 0 || n % _frequency != 0) return;
    // Level numbers f, 2f, 3f, ... take the bonus levels in turn.
    const int64_t index = ((n - 1) / _frequency) % count;
    _currentBonusLevel = _bonusLevelHandles[static_cast<size_t>(index)];
}

} // namespace Game::Scripts::Runtime::Level
