/*
 * Binds a listener to the event objects in its list when it is enabled and unbinds it when
 * disabled; each raise arrives at OnEventRaised.
 */
#include "foundation/events/EventListener.h"

#include "engine/core/GameObject.h"

namespace quorvel::Runtime::Legacy {

// Indices in the message count from zero, so an unset second element is reported as "entry 1".
EventObject<>& EventListener<>::At(size_t i) const {
    EventObject<>* e = _events[i].Get();
    if (!e)
        throw MissingReferenceError("EventListener on '" + gameObject().Name() + "': entry " +
                                    std::to_string(i) + " of _events is not set");
    return *e;
}

void EventListener<>::OnEnable() {
    for (size_t i = 0; i < _events.size(); ++i)
        At(i).BindEvent(this, &EventListener::OnEventRaised);
}

void EventListener<>::OnDisable() {
    for (size_t i = 0; i < _events.size(); ++i)
        At(i).UnbindEvent(this, &EventListener::OnEventRaised);
}

} // namespace quorvel::Runtime::Legacy
