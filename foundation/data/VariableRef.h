// A value a designer sets either to a constant typed in place or to a data object. Reads and
// writes go to the data object when there is one (so clamping, read-only refusal and
// notification apply); a constant is read and written in place and never notifies.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "foundation/assets/MissingReferenceError.h"
#include "foundation/data/BoxedValue.h"
#include "foundation/data/DataObject.h"
#include "foundation/data/IValueWithoutTypeProvider.h"

namespace quorvel::Runtime {

// The numbers are repeated in the enum registration in Registrations.cpp and must match it.
enum class ReferenceType : int32_t { Constant = 0, DataObject = 1 };

// Serves both the save system, through the untyped value calls, and subscribers, through
// IEventBinder. Each call looks at _referenceType first and then uses either the constant or the
// data object.
template <typename T> class VariableRef : public IValueWithoutTypeProvider, public IEventBinder<T> {
    static_assert(BoxedValue::CanHold<T>, "the save system must be able to box the value");

public:
    VariableRef() = default;
    // Deliberately not explicit, so a plain T can be passed or assigned where a VariableRef is
    // expected.
    VariableRef(T constant) : _constantValue(std::move(constant)) {}
    // A null pointer is accepted here; the error comes from Source() at the first read, write or
    // subscription.
    explicit VariableRef(DataObject<T>* dataObject)
        : _referenceType(ReferenceType::DataObject), _dataObject(dataObject) {}
    VariableRef(const VariableRef&) = default;
    VariableRef& operator=(const VariableRef&) = default;
    virtual ~VariableRef() = default;

    ReferenceType GetReferenceType() const { return _referenceType; }
    DataObject<T>* GetDataObject() const { return _dataObject.Get(); }
    // Whether reading and writing can succeed.
    bool Assignable() const { return _referenceType == ReferenceType::Constant || !_dataObject.Empty(); }

    // Returns a copy, so changing the result alters neither the constant nor the data object.
    T Value() const {
        if (_referenceType == ReferenceType::DataObject) return Source().Value();
        return _constantValue;
    }
    void SetValue(EventArg<T> value) {
        if (_referenceType == ReferenceType::DataObject)
            Source().SetValue(value);
        else
            _constantValue = value;
    }
    // This implicit conversion can throw, because it reads through Value() and so needs a data
    // object when the reference type asks for one.
    operator T() const { return Value(); }
    std::string ToString() const { return ToText(Value()); }

    BoxedValue GetValueWithoutType() const override { return BoxedValue(Value()); }
    // The box is unpacked before SetValue runs, so a box of the wrong type throws and leaves the
    // current value as it was.
    void SetValueWithoutType(const BoxedValue& value) override { SetValue(value.As<T>()); }

    static void RegisterFields(engine::TypeInfo& type) {
        type.Field<&VariableRef::_referenceType>("_referenceType")
            .template Field<&VariableRef::_constantValue>("_constantValue")
            .template Field<&VariableRef::_dataObject>("_dataObject");
    }

protected:
    // The callback is bound on the data object itself and not kept here. For a constant the
    // request is logged and dropped, since there is nothing that could raise it.
    void AddSubscriber(const typename IEventBinder<T>::CallbackType& callback) override {
        if (_referenceType != ReferenceType::DataObject) {
            engine::Log::Info(
                "Cannot subscribe for VariableRef events, because its ReferenceType not DataObject");
            return;
        }
        Source().BindEvent(callback);
    }
    // The data object is looked up again at this moment, so unsubscribing reaches the earlier
    // subscription only if the reference still points to the same object.
    void RemoveSubscriber(const typename IEventBinder<T>::CallbackType& callback) override {
        if (_referenceType != ReferenceType::DataObject) {
            engine::Log::Info(
                "Cannot unsubscribe for VariableRef events, because its ReferenceType not DataObject");
            return;
        }
        Source().UnbindEvent(callback);
    }

private:
    // Const, yet returns a mutable object: the reference does not own the data object, and Value()
    // and SetValue() both go through this check.
    DataObject<T>& Source() const {
        DataObject<T>* source = _dataObject.Get();
        if (!source) throw MissingReferenceError("VariableRef refers to a data object, but none is set");
        return *source;
    }

    ReferenceType _referenceType = ReferenceType::Constant;
    // Kept even while a data object is in use, but not read or written then.
    T _constantValue{};
    engine::Ref<DataObject<T>> _dataObject;
};

} // namespace quorvel::Runtime
