// An event configured in content: an ordered list of calls (a target object or asset, one of its
// registered methods, and either a constant argument or the event's own argument), resolved at
// load. Code may add listeners at run time too; they run after the configured calls.
//
//     "_onCleared": [{"target": {"$asset": "events/LevelCleared"}, "method": "Invoke"},
//                    {"target": {"$object": "Hud", "component": "Counter"}, "method": "Add", "argument": 5},
//                    {"target": {"$object": "Hud", "component": "Label"}, "method": "SetValue", "dynamic":
//                    true}]
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

struct PersistentCall {
    Ref<Object> target;
    const TypeInfo* declaring = nullptr; // the type whose method this is
    const MethodInfo* method = nullptr;
    // A constant argument of the method's argument type, or null.
    std::shared_ptr<void> argument;
    bool dynamic = false; // pass the event's own argument instead
};

class PersistentEventBase {
public:
    const std::vector<PersistentCall>& Calls() const { return _calls; }
    std::vector<PersistentCall>& MutableCalls() { return _calls; }
    size_t CallCount() const { return _calls.size(); }

protected:
    // `dynamicArg` points at the event's argument of type `argType`, or is null.
    void InvokeCalls(const void* dynamicArg, std::type_index argType) const;

private:
    std::vector<PersistentCall> _calls;
};

template <typename... Args> class PersistentEvent;

// Copies (prefab instances, Instantiate) take the configured calls, not run-time listeners.
template <> class PersistentEvent<> : public PersistentEventBase {
public:
    PersistentEvent() = default;
    PersistentEvent(const PersistentEvent& o) : PersistentEventBase(o) {}
    PersistentEvent& operator=(const PersistentEvent& o) {
        PersistentEventBase::operator=(o);
        return *this;
    }
    void Invoke() const {
        InvokeCalls(nullptr, typeid(void));
        listeners.Invoke();
    }
    Event<> listeners;
};

template <typename T> class PersistentEvent<T> : public PersistentEventBase {
public:
    PersistentEvent() = default;
    PersistentEvent(const PersistentEvent& o) : PersistentEventBase(o) {}
    PersistentEvent& operator=(const PersistentEvent& o) {
        PersistentEventBase::operator=(o);
        return *this;
    }
    void Invoke(const T& value) const {
        InvokeCalls(&value, typeid(T));
        listeners.Invoke(value);
    }
    Event<T> listeners;
};

namespace reflection {

template <typename... Args> struct FieldTypeOf<PersistentEvent<Args...>> {
    static const FieldType& Get() {
        static const FieldType f = [] {
            FieldType t = MakeBasic<PersistentEvent<Args...>>(FieldKind::Custom, "event");
            t.customReader = "PersistentEvent";
            t.remap = [](void* v, const std::function<Object*(Object*)>& map) {
                for (PersistentCall& call : static_cast<PersistentEventBase*>(v)->MutableCalls())
                    call.target = Ref<Object>(map(call.target.Get()));
            };
            return t;
        }();
        return f;
    }
};

} // namespace reflection
} // namespace engine
