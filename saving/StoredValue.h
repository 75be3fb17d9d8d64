// Reading a boxed value from a save file back as the type an entry holds: the same type, or a
// number of another numeric type that it fits (a bool also from the integers 0 and 1). Anything
// else is a SaveFileError that ends the saveable's load.
#pragma once

#include "saving/SaveError.h"

#include <any>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace quorvel::Runtime::Saving {

namespace detail {

[[noreturn]] inline void OutOfRange(const std::string& key, const std::string& value) {
    throw SaveFileError("The stored value of " + key + " (" + value + ") is out of range for its entry");
}

template <typename T, typename S> T ConvertStored(S stored, const std::string& key) {
    if constexpr (std::is_floating_point_v<T>) {
        if constexpr (std::is_floating_point_v<S>) {
            // A finite double past the float range would become infinity.
            if (std::isfinite(stored) &&
                std::fabs(static_cast<double>(stored)) > static_cast<double>(std::numeric_limits<T>::max()))
                OutOfRange(key, std::to_string(stored));
        }
        return static_cast<T>(stored);
    } else if constexpr (std::is_same_v<T, bool>) {
        if constexpr (!std::is_integral_v<S>)
            throw SaveFileError("The stored value of " + key + " has the wrong type");
        if (stored != 0 && stored != 1) OutOfRange(key, std::to_string(stored));
        return stored == 1;
    } else if constexpr (std::is_floating_point_v<S>) {
        // Truncates towards zero, as a cast does; NaN and values past the range are refused.
        const long double v = static_cast<long double>(stored);
        if (!(v > static_cast<long double>(std::numeric_limits<T>::min()) - 1.0L &&
              v < static_cast<long double>(std::numeric_limits<T>::max()) + 1.0L))
            OutOfRange(key, std::to_string(stored));
        return static_cast<T>(stored);
    } else {
        if (!std::in_range<T>(stored)) OutOfRange(key, std::to_string(stored));
        return static_cast<T>(stored);
    }
}

template <typename T, typename S> bool TryConvert(const std::any& stored, const std::string& key, T& out) {
    const S* value = std::any_cast<S>(&stored);
    if (value == nullptr) return false;
    out = ConvertStored<T>(*value, key);
    return true;
}

} // namespace detail

template <typename T> T StoredValueAs(const std::any& stored, const std::string& key) {
    if (const T* same = std::any_cast<T>(&stored)) return *same;
    if constexpr (std::is_arithmetic_v<T>) {
        T out{};
        if (detail::TryConvert<T, float>(stored, key, out) ||
            detail::TryConvert<T, double>(stored, key, out) ||
            detail::TryConvert<T, std::int8_t>(stored, key, out) ||
            detail::TryConvert<T, std::uint8_t>(stored, key, out) ||
            detail::TryConvert<T, std::int16_t>(stored, key, out) ||
            detail::TryConvert<T, std::uint16_t>(stored, key, out) ||
            detail::TryConvert<T, std::int32_t>(stored, key, out) ||
            detail::TryConvert<T, std::uint32_t>(stored, key, out) ||
            detail::TryConvert<T, std::int64_t>(stored, key, out) ||
            detail::TryConvert<T, std::uint64_t>(stored, key, out))
            return out;
    }
    throw SaveFileError("The stored value of " + key + " has the wrong type");
}

} // namespace quorvel::Runtime::Saving
