/*
 * Awake indexes the configured events by identifier address, and the two AnimationEventInvoke
 * overloads find an entry in that index and run its callback. The index points into _events, so
 * Awake must run before any lookup, and the vector must not be resized or reordered afterwards
 * without rebuilding it.
 */
#include "foundation/animationevents/AnimationEventListener.h"

#include "engine/core/GameObject.h"
#include "foundation/animationevents/AnimationEventError.h"

namespace quorvel::Runtime {

std::string AnimationEventListener::NameOf(const Identifier& identifier) {
    return identifier.SelfName().empty() ? identifier.Name() : identifier.SelfName();
}

void AnimationEventListener::Awake() {
    _eventsDictionary.clear();
    for (const AnimationEvent& entry : _events) {
        // An unset identifier becomes a null key: one such entry is accepted, a second throws and
        // is reported as "None".
        const Identifier* id = entry.identifer.Get();
        if (!_eventsDictionary.emplace(id, &entry).second)
            throw AnimationEventError("AnimationEventListener on gameobject " + gameObject().Name() +
                                      " already contains AnimationEvent with identifier " +
                                      (id ? NameOf(*id) : std::string("None")));
    }
}

void AnimationEventListener::AnimationEventInvoke(const Identifier& identifier) {
    auto found = _eventsDictionary.find(&identifier);
    if (found == _eventsDictionary.end())
        throw AnimationEventError("Identifier with name " + NameOf(identifier) + " not found");
    found->second->callback.Invoke();
}

void AnimationEventListener::AnimationEventInvoke(const std::string& identifierName) {
    // The map is keyed by address, so a name needs a linear scan; the null key has no name and is
    // skipped.
    for (const auto& [id, entry] : _eventsDictionary)
        if (id && NameOf(*id) == identifierName) {
            entry->callback.Invoke();
            return;
        }
    throw AnimationEventError("Identifier with name " + identifierName + " not found");
}

} // namespace quorvel::Runtime

QUORVEL_TYPE_NAMED(quorvel::Runtime::AnimationEventListener::AnimationEvent,
                   "AnimationEventListener.AnimationEvent") {
    using Entry = quorvel::Runtime::AnimationEventListener::AnimationEvent;
    type.Field<&Entry::identifer>("identifer").Field<&Entry::callback>("callback");
}
QUORVEL_TYPE_NAMED(quorvel::Runtime::AnimationEventListener, "AnimationEventListener") {
    using quorvel::Runtime::AnimationEventListener;
    // InvokeByName is registered under the name that clip events use, which avoids taking the
    // address of an overloaded method.
    type.Base<engine::Behaviour>()
        .Field<&AnimationEventListener::_events>("_events")
        .Method<&AnimationEventListener::InvokeByName>("AnimationEventInvoke");
}
