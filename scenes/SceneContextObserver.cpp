/*
 * Turns the on/off signal of a scene context into virtual hooks and content-wired events. Awake
 * subscribes and, unless the context is a main one, replays its current state; later changes
 * arrive through OnContextChange. Both ways end in the same two Run methods, and OnDestroy ends
 * the subscription.
 */
#include "scenes/SceneContextObserver.h"

#include "engine/core/GameObject.h"
#include "foundation/assets/MissingReferenceError.h"

namespace quorvel::Runtime::SceneManagement {

void SceneContextObserver::Awake() {
    SceneContext* context = _targetContext.Get();
    if (!context)
        throw MissingReferenceError("SceneContextObserver '" + gameObject().Name() +
                                    "' has no target context");
    // Subscribed before the main-context return below, so observers of a main context still get
    // its later changes.
    context->onContextChange.Add(this, &SceneContextObserver::OnContextChange);
    _subscribed = context;
    // The main context is on by default in the player's mind: nothing runs until it first changes.
    if (context->IsMainContext()) return;
    // The context may have switched before this object woke, and that event is not repeated, so
    // the present state is applied by hand.
    if (context->Active())
        RunActivation();
    else
        RunDeactivation();
}

void SceneContextObserver::OnDestroy() {
    if (SceneContext* context = _subscribed.Get())
        context->onContextChange.Remove(this, &SceneContextObserver::OnContextChange);
    // Empty as well when Awake threw before subscribing; then there is nothing to remove.
    _subscribed.Reset();
}

void SceneContextObserver::OnContextChange(bool isContextActive) {
    if (isContextActive)
        RunActivation();
    else
        RunDeactivation();
}

void SceneContextObserver::RunActivation() {
    // The subclass hook runs first, so the wired listeners find its work done.
    OnContextActivation();
    _events.onContextActivation.Invoke();
}

void SceneContextObserver::RunDeactivation() {
    OnContextDeactiavtion();
    _events.onContextDeactiavtion.Invoke();
}

} // namespace quorvel::Runtime::SceneManagement

namespace SM = quorvel::Runtime::SceneManagement;

QUORVEL_TYPE_NAMED(SM::SceneContextObserver::Events, "SceneContextObserver.Events") {
    type.Field<&SM::SceneContextObserver::Events::onContextActivation>("onContextActivation")
        .Field<&SM::SceneContextObserver::Events::onContextDeactiavtion>("onContextDeactiavtion");
}
QUORVEL_TYPE_NAMED(SM::SceneContextObserver, "SceneContextObserver") {
    type.Base<engine::Behaviour>()
        .Field<&SM::SceneContextObserver::_targetContext>("_targetContext")
        .Field<&SM::SceneContextObserver::_events>("_events");
}
