// One entry of a listener: a label, the event objects it listens to, and the content-wired
// response it raises when any of them is raised. A copy (prefab instance) starts unbound.
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "foundation/assets/MissingReferenceError.h"
#include "foundation/events/EventObject.h"
#include "foundation/events/IEventBindable.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvel::Runtime {

template <typename... T> class EventCallback final : public IEventBindable {
public:
    using Source = EventObject<T...>;
    using Response = engine::PersistentEvent<T...>;

    EventCallback() = default;
    EventCallback(const EventCallback& other)
        : label(other.label), events(other.events), callback(other.callback) {}
    EventCallback& operator=(const EventCallback& other) {
        label = other.label;
        events = other.events;
        callback = other.callback;
        return *this;
    }

    // A null entry in `events` fails here; the entries before it stay bound.
    void Bind() override {
        if (!_subscriber) _subscriber.emplace([this](EventArg<T>... value) { callback.Invoke(value...); });
        for (size_t i = 0; i < events.size(); ++i)
            At(i).BindEvent(*_subscriber);
    }
    void Unbind() override {
        if (!_subscriber) _subscriber.emplace([this](EventArg<T>... value) { callback.Invoke(value...); });
        for (size_t i = 0; i < events.size(); ++i)
            At(i).UnbindEvent(*_subscriber);
    }

    std::string label;
    std::vector<engine::Ref<Source>> events;
    Response callback;

private:
    Source& At(size_t i) const {
        Source* e = events[i].Get();
        if (!e)
            throw MissingReferenceError("Event callback '" + label + "': entry " + std::to_string(i) +
                                        " of events is not set");
        return *e;
    }

    // This entry's own subscriber, so Unbind removes exactly what Bind added.
    std::optional<typename IEventBinder<T...>::CallbackType> _subscriber;
};

} // namespace quorvel::Runtime
