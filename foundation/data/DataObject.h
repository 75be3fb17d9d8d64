// A shared value (coins, keys, the level number, a settings flag) held in a data asset that
// tells its subscribers when it changes. A write of the current value is silent, even on a
// read-only object; a write of another value to a read-only object is refused with a log line.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "foundation/data/DataObjectBase.h"
#include "foundation/data/IEventBinder.h"
#include "foundation/data/ValueText.h"

#include <string>
#include <type_traits>

namespace quorvel::Runtime {

template <typename T> class DataObject : public DataObjectBase, public IEventBinder<T> {
public:
    using ValueType = T;

    const T& Value() const { return _value; }
    operator const T&() const { return _value; }
    virtual void SetValue(EventArg<T> value) { TrySetValue(value); }
    // False when the value was already this one, or the object is read-only.
    virtual bool TrySetValue(EventArg<T> value) {
        if (ValuesEqual<T>(value, _value)) return false;
        if (_readonly) {
            engine::Log::Error(Name() + " is readonly, setting value is not allowed", this);
            return false;
        }
        _value = value;
        InvokeUpdate();
        return true;
    }
    bool Readonly() const { return _readonly; }
    size_t SubscriberCount() const { return _onValueChanged.Count(); }

    void InvokeUpdate() override {
        // Values are handed out as they are now: a subscriber that writes again does not change
        // what later subscribers of this round receive.
        if constexpr (std::is_trivially_copyable_v<T> || std::is_same_v<T, std::string>) {
            const T current = _value;
            _onValueChanged.Invoke(current);
        } else {
            _onValueChanged.Invoke(_value);
        }
    }
    std::string ToString() const override { return ToText(_value); }

    static void RegisterFields(engine::TypeInfo& type) {
        type.Base<DataObjectBase>()
            .template Field<&DataObject::_developmentDescription>("_developmentDescription")
            .template Field<&DataObject::_readonly>("_readonly")
            .template Field<&DataObject::_value>("_value")
            .template Method<&DataObject::SetValue>("SetValue")
            .template Method<&DataObject::InvokeUpdate>("InvokeUpdate");
    }

protected:
    DataObject() = default;
    explicit DataObject(T initial) : _value(std::move(initial)) {}

    void AddSubscriber(const typename IEventBinder<T>::CallbackType& callback) override {
        _onValueChanged.Add(callback.Key(), callback.Fn());
    }
    void RemoveSubscriber(const typename IEventBinder<T>::CallbackType& callback) override {
        _onValueChanged.Remove(callback.Key());
    }

    T _value{};

private:
    std::string _developmentDescription;
    bool _readonly = false;
    engine::Event<EventArg<T>> _onValueChanged;
};

} // namespace quorvel::Runtime
