// Base of the widgets that show a value (labels, bars): each binds its own source when enabled
// and passes the values on through `_onValueChanged`. With `_observeTarget` off it binds nothing.
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "foundation/data/IEventBinder.h"

namespace quorvel::Runtime {

template <typename T> class ValueObserverBase : public engine::Behaviour {
public:
    void InvokeValueChanged(EventArg<T> value) { _onValueChanged.Invoke(value); }

    // False only without a binder; binds only while observing.
    template <typename V>
    bool TryBindEvent(IEventBinder<V>* binder, const typename IEventBinder<V>::CallbackType& callback) {
        if (!binder) return false;
        if (_observeTarget) binder->BindEvent(callback);
        return true;
    }
    template <typename V>
    bool TryUnbindEvent(IEventBinder<V>* binder, const typename IEventBinder<V>::CallbackType& callback) {
        if (!binder || !_observeTarget) return false;
        binder->UnbindEvent(callback);
        return true;
    }
    bool ObserveTarget() const { return _observeTarget; }
    engine::PersistentEvent<T>& OnValueChangedEvent() { return _onValueChanged; }

    static void RegisterFields(engine::TypeInfo& type) {
        type.Base<engine::Behaviour>()
            .template Field<&ValueObserverBase::_onValueChanged>("_onValueChanged")
            .template Field<&ValueObserverBase::_observeTarget>("_observeTarget")
            .template Method<&ValueObserverBase::InvokeValueChanged>("InvokeValueChanged");
    }

protected:
    ValueObserverBase() = default;
    void OnEnable() override = 0;
    void OnDisable() override = 0;

    engine::PersistentEvent<T> _onValueChanged;
    bool _observeTarget = true;
};

} // namespace quorvel::Runtime
