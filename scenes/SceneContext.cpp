/*
 * Keeps a context's on/off flag and tells its listeners about each switch; Change moves the active
 * state from one context to another.
 */
#include "scenes/SceneContext.h"

namespace quorvel::Runtime::SceneManagement {

void SceneContext::Activate() {
    // Set before the event, so a listener that reads Active() sees the new state.
    _active = true;
    onContextChange.Invoke(true);
}

void SceneContext::Deactivate() {
    _active = false;
    onContextChange.Invoke(false);
}

void SceneContext::Change(SceneContext* oldContext, SceneContext* newContext) {
    if (oldContext == newContext) return;
    if (oldContext) oldContext->Deactivate();
    if (newContext) newContext->Activate();
}

} // namespace quorvel::Runtime::SceneManagement

namespace SM = quorvel::Runtime::SceneManagement;

QUORVEL_TYPE_NAMED(SM::SceneContext, "SceneContext") {
    type.Base<quorvel::Runtime::Identifier>()
        .Field<&SM::SceneContext::_isMainContext>("_isMainContext")
        .Method<&SM::SceneContext::Activate>("Activate")
        .Method<&SM::SceneContext::Deactivate>("Deactivate");
}
