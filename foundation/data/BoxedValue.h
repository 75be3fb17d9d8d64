// A value whose type is known only at run time: what variable references hand to the save
// system and take back from it. Reading it as another type than the one it holds is an
// InvalidCastError; an empty box reads as an empty reference and as nothing else.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "foundation/data/InvalidCastError.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

namespace quorvel::Runtime {

template <typename T> struct IsRef : std::false_type {};
// Target exposes the referenced type, which Is and As need for their dynamic_cast.
template <typename T> struct IsRef<engine::Ref<T>> : std::true_type { using Target = T; };

// A variant in which references of every kind share one alternative, Ref<Object>. The static type
// is lost on boxing, so Is checks the object's dynamic type and As relies on that check before
// unpacking.
class BoxedValue {
public:
    using Storage = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                                 engine::Vector2, engine::Vector3, engine::Vector4, engine::Quaternion,
                                 engine::Color, engine::AnimationCurve, engine::Ref<engine::Object>>;

    // Exact types only: a short is rejected at compile time instead of being widened to int.
    template <typename T>
    static constexpr bool CanHold =
        IsRef<T>::value || std::is_same_v<T, bool> || std::is_same_v<T, int32_t> ||
        std::is_same_v<T, int64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
        std::is_same_v<T, std::string> || std::is_same_v<T, engine::Vector2> ||
        std::is_same_v<T, engine::Vector3> || std::is_same_v<T, engine::Vector4> ||
        std::is_same_v<T, engine::Quaternion> || std::is_same_v<T, engine::Color> ||
        std::is_same_v<T, engine::AnimationCurve>;

    BoxedValue() = default;
    template <typename T>
    requires CanHold<T> BoxedValue(const T& value) {
        // An empty reference still selects the reference alternative, so IsEmpty is false for it.
        if constexpr (IsRef<T>::value)
            _value = engine::Ref<engine::Object>(static_cast<engine::Object*>(value.Get()));
        else
            _value = value;
    }
    // A string literal does not satisfy CanHold, so it needs its own constructor. The text must
    // not be null, as std::string cannot be built from that.
    BoxedValue(const char* text) : _value(std::string(text)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(_value); }
    template <typename T>
    requires CanHold<T>
    bool Is() const {
        if constexpr (IsRef<T>::value) {
            if (IsEmpty()) return true;
            auto* ref = std::get_if<engine::Ref<engine::Object>>(&_value);
            // An empty reference fits every target type; otherwise the object itself must derive
            // from the requested one.
            return ref && (ref->Empty() || dynamic_cast<typename IsRef<T>::Target*>(ref->Get()));
        } else {
            // No numeric conversion: a box holding the int 3 is neither a long nor a float.
            return std::holds_alternative<T>(_value);
        }
    }
    template <typename T>
    requires CanHold<T> T As()
    const {
        // Checking first makes a mismatch an InvalidCastError naming both sides, such as "Cannot
        // read a boxed int as a float", instead of the variant's own exception.
        if (!Is<T>()) throw InvalidCastError("Cannot read " + Describe() + " as " + NameOf<T>());
        if constexpr (IsRef<T>::value) {
            // An empty box passes Is for references but holds no Ref, so std::get below would
            // throw.
            if (IsEmpty()) return T();
            return T(dynamic_cast<typename IsRef<T>::Target*>(
                std::get<engine::Ref<engine::Object>>(_value).Get()));
        } else {
            return std::get<T>(_value);
        }
    }

    const Storage& Raw() const { return _value; }
    // "a boxed float", "an empty box", ... for messages.
    std::string Describe() const;
    // The alternatives must match as well as the values: int 1 differs from long 1, and an empty
    // box differs from a boxed empty reference, though both read as an empty reference.
    bool operator==(const BoxedValue& other) const { return _value == other._value; }

private:
    // The last branch stands for AnimationCurve only because CanHold admits nothing else; a type
    // added there needs its own branch here, or messages will misname it.
    template <typename T> static std::string NameOf() {
        if constexpr (IsRef<T>::value)
            return "a reference";
        else if constexpr (std::is_same_v<T, bool>)
            return "a bool";
        else if constexpr (std::is_same_v<T, int32_t>)
            return "an int";
        else if constexpr (std::is_same_v<T, int64_t>)
            return "a long";
        else if constexpr (std::is_same_v<T, float>)
            return "a float";
        else if constexpr (std::is_same_v<T, double>)
            return "a double";
        else if constexpr (std::is_same_v<T, std::string>)
            return "a string";
        else if constexpr (std::is_same_v<T, engine::Vector2>)
            return "a Vector2";
        else if constexpr (std::is_same_v<T, engine::Vector3>)
            return "a Vector3";
        else if constexpr (std::is_same_v<T, engine::Vector4>)
            return "a Vector4";
        else if constexpr (std::is_same_v<T, engine::Quaternion>)
            return "a Quaternion";
        else if constexpr (std::is_same_v<T, engine::Color>)
            return "a Color";
        else
            return "an AnimationCurve";
    }

    // Starts as std::monostate, the first alternative, which is what IsEmpty tests for.
    Storage _value;
};

} // namespace quorvel::Runtime
