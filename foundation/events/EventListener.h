// The older listener form, kept for scenes made with it: EventListener<> raises one response for
// several event objects; EventListener<T> passes the value on, heard either from event objects
// or from the changes of data objects.
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"
#include "foundation/assets/MissingReferenceError.h"
#include "foundation/data/DataObject.h"
#include "foundation/events/EventObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::Runtime::Legacy {

// Selects which of the two source lists an EventListener<T> uses; the numbers are fixed
// explicitly, independent of enumerator order.
enum class EventBinderType : int32_t { EventObject = 0, DataObject = 1 };

// The primary template is only declared. Just the forms with no argument and with one argument are
// defined below, so a listener with two value types does not compile.
template <typename... T> class EventListener;

template <> class EventListener<> : public engine::Behaviour {
public:
    // The handler bound to each event object, so several events share this one response.
    void OnEventRaised() { _response.Invoke(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    EventObject<>& At(size_t i) const;

    std::vector<engine::Ref<EventObject<>>> _events;
    engine::PersistentEvent<> _response;
};

template <typename T> class EventListener<T> : public engine::Behaviour {
public:
    // The function that sources are bound to. As it is virtual, a derived listener can override it
    // to handle the value first, and must call this version if the response should still be
    // raised.
    virtual void OnInvoke(EventArg<T> data) { _response.Invoke(data); }
    // Which list content should fill (the other is ignored).
    bool EventValidator() const { return _binderType == EventBinderType::EventObject; }

    // Both source lists are registered whatever the binder type, so the content of the unused one
    // is kept as well.
    static void RegisterFields(engine::TypeInfo& type) {
        type.Base<engine::Behaviour>()
            .template Field<&EventListener::_binderType>("_binderType")
            .template Field<&EventListener::_eventObjects>("_eventObjects")
            .template Field<&EventListener::_dataObjects>("_dataObjects")
            .template Field<&EventListener::_response>("_response");
    }

protected:
    // Protected, so this template is used through a derived class such as those at the end of the
    // file.
    EventListener() = default;
    void OnEnable() override { ForEachSource(true); }
    void OnDisable() override { ForEachSource(false); }

private:
    // One loop serves both lists and both directions. Since binding and unbinding pass the same
    // object and member function, the second undoes the first. listName is used only for the error
    // text.
    template <typename Source>
    void Join(const std::vector<engine::Ref<Source>>& sources, const char* listName, bool bind) {
        for (size_t i = 0; i < sources.size(); ++i) {
            Source* source = sources[i].Get();
            // Sources are handled in list order and an unset one throws, so those after it are not
            // reached.
            if (!source)
                throw MissingReferenceError("EventListener on '" + gameObject().Name() + "': entry " +
                                            std::to_string(i) + " of " + listName + " is not set");
            if (bind)
                source->BindEvent(this, &EventListener::OnInvoke);
            else
                source->UnbindEvent(this, &EventListener::OnInvoke);
        }
    }
    // The choice is made anew at each call, so _binderType and the lists must not change between
    // enabling and disabling, or the sources bound earlier will not be the ones unbound. A value
    // other than DataObject selects the event objects.
    void ForEachSource(bool bind) {
        if (_binderType == EventBinderType::DataObject)
            Join(_dataObjects, "_dataObjects", bind);
        else
            Join(_eventObjects, "_eventObjects", bind);
    }

    EventBinderType _binderType = EventBinderType::EventObject;
    std::vector<engine::Ref<EventObject<T>>> _eventObjects;
    std::vector<engine::Ref<DataObject<T>>> _dataObjects;
    engine::PersistentEvent<T> _response;
};

// Named, non-template component classes for the supported value types; all behaviour comes from
// the template.
class BoolEventListener : public EventListener<bool> {};
class IntEventListener : public EventListener<int32_t> {};
class FloatEventListener : public EventListener<float> {};
class Vector3EventListener : public EventListener<engine::Vector3> {};

} // namespace quorvel::Runtime::Legacy
