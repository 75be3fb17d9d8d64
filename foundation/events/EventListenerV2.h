// The listener designers use: entries of (label, event objects, response). Besides listening,
// content wiring (another event, an animation) can raise entries by label with Response; the
// entries' event objects are not involved then.
#pragma once

#include "engine/core/Reflection.h"
#include "foundation/events/EventCallback.h"
#include "foundation/events/EventListenerBase.h"

#include <string>
#include <vector>

namespace quorvel::Runtime {

template <typename... T> class EventListenerV2 : public EventListenerBase {
public:
    std::vector<IEventBindable*> Callbacks() override {
        std::vector<IEventBindable*> out;
        out.reserve(_eventCallbacks.size());
        for (auto& entry : _eventCallbacks)
            out.push_back(&entry);
        return out;
    }

    // Every entry whose label matches, in entry order, each once.
    void Response(const std::string& eventName, EventArg<T>... value) {
        for (size_t i = 0; i < _eventCallbacks.size(); ++i)
            if (LabelMatches(_eventCallbacks[i].label, eventName))
                _eventCallbacks[i].callback.Invoke(value...);
    }

    static void RegisterFields(engine::TypeInfo& type) {
        type.Base<EventListenerBase>().template Field<&EventListenerV2::_eventCallbacks>("_eventCallbacks");
    }

protected:
    std::vector<EventCallback<T...>> _eventCallbacks;
};

} // namespace quorvel::Runtime
