#include "game/level/LevelPacer.h"

namespace Game::Scripts::Runtime::Level {

void LevelPacer::OnEnable() {
    if (auto* e = _levelCleared.Get()) e->BindEvent(this, &LevelPacer::OnCleared);
    if (auto* e = _levelFailed.Get()) e->BindEvent(this, &LevelPacer::OnFailed);
}

void LevelPacer::OnDisable() {
    if (auto* e = _levelCleared.Get()) e->UnbindEvent(this, &LevelPacer::OnCleared);
    if (auto* e = _levelFailed.Get()) e->UnbindEvent(this, &LevelPacer::OnFailed);
}

void LevelPacer::Start() {
    StartRoutine(Raise(_levelStarted, _startDelay));
}

// Only the first ending counts: a level cleared and failed in one frame moves on once.
void LevelPacer::OnCleared() {
    if (_ending) return;
    _ending = true;
    StartRoutine(Raise(_nextLevel, _nextLevelDelay));
}

void LevelPacer::OnFailed() {
    if (_ending) return;
    _ending = true;
    StartRoutine(Raise(_restart, _restartDelay));
}

engine::Routine LevelPacer::Raise(engine::Ref<quorvel::Runtime::EventObject<>> event, float delay) {
    co_await engine::WaitForSeconds(delay);
    if (auto* e = event.Get()) e->Invoke();
}

} // namespace Game::Scripts::Runtime::Level

namespace L = Game::Scripts::Runtime::Level;

QUORVEL_TYPE_NAMED(L::LevelPacer, "LevelPacer") {
    type.Base<engine::Behaviour>()
        .Field<&L::LevelPacer::_startDelay>("_startDelay")
        .Field<&L::LevelPacer::_nextLevelDelay>("_nextLevelDelay")
        .Field<&L::LevelPacer::_restartDelay>("_restartDelay")
        .Field<&L::LevelPacer::_levelStarted>("_levelStarted")
        .Field<&L::LevelPacer::_levelCleared>("_levelCleared")
        .Field<&L::LevelPacer::_levelFailed>("_levelFailed")
        .Field<&L::LevelPacer::_nextLevel>("_nextLevel")
        .Field<&L::LevelPacer::_restart>("_restart");
}
