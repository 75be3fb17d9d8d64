// A notification asset that code or content wiring raises and any number of subscribers hear,
// without the two sides knowing each other (level loaded, level cleared, restart).
// EventObject<> carries nothing; EventObject<T> carries a T and has a configured payload for
// raising it without one. Subscribers are called in the order they joined; one that throws ends
// that round and the exception reaches the raiser. Raising allocates nothing.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "foundation/data/IEventBinder.h"
#include "foundation/events/EventObjectBase.h"

namespace quorvel::Runtime {

template <typename... T> class EventObject;

template <> class EventObject<> : public EventObjectBase, public IEventBinder<> {
public:
    void Invoke() override { _event.Invoke(); }
    size_t SubscriberCount() const { return _event.Count(); }

    // A missing (or destroyed) event is skipped without a word: optional events stay unset.
    template <typename E> static void TryInvoke(E* e) {
        if (e) e->Invoke();
    }
    template <typename E> static void TryInvoke(const engine::Ref<E>& e) { TryInvoke(e.Get()); }
    template <typename E> static void TryInvoke(E* e, const typename E::PayloadType& param) {
        if (e) e->Invoke(param);
    }
    template <typename E>
    static void TryInvoke(const engine::Ref<E>& e, const typename E::PayloadType& param) {
        TryInvoke(e.Get(), param);
    }

protected:
    void AddSubscriber(const CallbackType& callback) override { _event.Add(callback.Key(), callback.Fn()); }
    void RemoveSubscriber(const CallbackType& callback) override { _event.Remove(callback.Key()); }

private:
    engine::Event<> _event;
};

template <typename T> class EventObject<T> : public EventObjectBase, public IEventBinder<T> {
public:
    using PayloadType = T;

    // Raises with the payload configured in content.
    void Invoke() override { _event.Invoke(_invokeData); }
    void Invoke(EventArg<T> invokeData) { _event.Invoke(invokeData); }
    // Invoke with a payload, under a name of its own for content wiring.
    void InvokeWith(EventArg<T> invokeData) { _event.Invoke(invokeData); }
    const T& InvokeData() const { return _invokeData; }
    size_t SubscriberCount() const { return _event.Count(); }

    static void RegisterFields(engine::TypeInfo& type) {
        type.Base<EventObjectBase>()
            .template Field<&EventObject::_invokeData>("_invokeData")
            .template Method<static_cast<void (EventObject::*)()>(&EventObject::Invoke)>("Invoke")
            .template Method<&EventObject::InvokeWith>("InvokeWith");
    }

protected:
    EventObject() = default;
    // The configured payload, for events that prepare it before raising (audio events set the
    // play's cancellers on it).
    T& MutableInvokeData() { return _invokeData; }
    void AddSubscriber(const typename IEventBinder<T>::CallbackType& callback) override {
        _event.Add(callback.Key(), callback.Fn());
    }
    void RemoveSubscriber(const typename IEventBinder<T>::CallbackType& callback) override {
        _event.Remove(callback.Key());
    }

private:
    T _invokeData{};
    engine::Event<EventArg<T>> _event;
};

} // namespace quorvel::Runtime
