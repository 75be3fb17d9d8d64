// A value of any enumeration type, remembered with its type: how states are named. Two values
// are equal only when both the type and the number match; the text is the value's registered
// name (QUORVEL_ENUM), or its number.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>

namespace quorvel::Runtime {

class EnumValue {
public:
    EnumValue() = default;
    template <typename E>
    requires std::is_enum_v<E> EnumValue(E value) : _type(typeid(E)), _value(static_cast<int64_t>(value)) {}

    bool IsSet() const { return _type != typeid(void); }
    std::type_index Type() const { return _type; }
    int64_t Number() const { return _value; }
    template <typename E>
    requires std::is_enum_v<E>
    bool Is() const { return _type == typeid(E); }
    template <typename E>
    requires std::is_enum_v<E> E As()
    const { return static_cast<E>(_value); }

    std::string ToString() const;

    bool operator==(const EnumValue& other) const { return _type == other._type && _value == other._value; }
    bool operator<(const EnumValue& other) const {
        return _type != other._type ? _type < other._type : _value < other._value;
    }

private:
    std::type_index _type = typeid(void);
    int64_t _value = 0;
};

} // namespace quorvel::Runtime
