/*
 * Starts one routine that waits the configured time and then raises the finished event once.
 */
#include "scenes/PlaceholderLevel.h"

namespace quorvel::Runtime::SceneManagement {

void PlaceholderLevel::Start() {
    StartRoutine(Play());
}

engine::Routine PlaceholderLevel::Play() {
    // The wait suspends only this routine, so the event comes from a later resume, not from Start.
    co_await engine::WaitForSeconds(_finishAfterSeconds);
    _onFinished.Invoke();
}

} // namespace quorvel::Runtime::SceneManagement

namespace SM = quorvel::Runtime::SceneManagement;

QUORVEL_TYPE_NAMED(SM::PlaceholderLevel, "PlaceholderLevel") {
    type.Base<engine::Behaviour>()
        .Field<&SM::PlaceholderLevel::_finishAfterSeconds>("_finishAfterSeconds")
        .Field<&SM::PlaceholderLevel::_onFinished>("_onFinished");
}
