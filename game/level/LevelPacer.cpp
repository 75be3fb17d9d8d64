/*
 * Turns level events into delayed follow-ups: Start schedules the level start, and the two ending
 * handlers schedule the next level or a restart, all through the same Raise coroutine. A shared
 * screen count is checked before each scheduling and blocks it while above zero.
 */
#include "game/level/LevelPacer.h"

#include "engine/core/EngineLocal.h"

namespace Game::Scripts::Runtime::Level {

namespace {
engine::EngineLocal<int> screens;
}

void LevelPacer::ScreensTakeOver(int delta) {
    screens.Get() += delta;
}

bool LevelPacer::ScreensInCharge() {
    // A null count reads as no screens. Two screens in and one out leave 1, which still holds the
    // pacer back.
    const int* count = screens.Peek();
    return count && *count > 0;
}

void LevelPacer::OnEnable() {
    if (auto* e = _levelCleared.Get()) e->BindEvent(this, &LevelPacer::OnCleared);
    if (auto* e = _levelFailed.Get()) e->BindEvent(this, &LevelPacer::OnFailed);
}

void LevelPacer::OnDisable() {
    if (auto* e = _levelCleared.Get()) e->UnbindEvent(this, &LevelPacer::OnCleared);
    if (auto* e = _levelFailed.Get()) e->UnbindEvent(this, &LevelPacer::OnFailed);
}

void LevelPacer::Start() {
    if (ScreensInCharge()) return;
    StartRoutine(Raise(_levelStarted, _startDelay));
}

// Only the first ending counts: a level cleared and failed in one frame moves on once.
void LevelPacer::OnCleared() {
    if (_ending || ScreensInCharge()) return;
    // Set before the wait begins, so the guard covers the whole delay and not just the current
    // frame.
    _ending = true;
    StartRoutine(Raise(_nextLevel, _nextLevelDelay));
}

void LevelPacer::OnFailed() {
    if (_ending || ScreensInCharge()) return;
    _ending = true;
    StartRoutine(Raise(_restart, _restartDelay));
}

// Takes its arguments by value because the coroutine runs on after the caller has returned. The
// event is resolved only after the wait, and a null one is skipped.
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
