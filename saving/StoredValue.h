// Reading a boxed value from a save file back as the type an entry holds: the same type, or a
// number of another numeric type; anything else is a SaveError that ends the saveable's load.
#pragma once

#include "saving/SaveError.h"

#include <any>
#include <cstdint>
#include <string>
#include <type_traits>

namespace quorvel::Runtime::Saving {

template <typename T> T StoredValueAs(const std::any& stored, const std::string& key) {
    if (const T* same = std::any_cast<T>(&stored)) return *same;
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if (auto* f = std::any_cast<float>(&stored)) return static_cast<T>(*f);
        if (auto* d = std::any_cast<double>(&stored)) return static_cast<T>(*d);
        if (auto* i = std::any_cast<int32_t>(&stored)) return static_cast<T>(*i);
        if (auto* l = std::any_cast<int64_t>(&stored)) return static_cast<T>(*l);
    }
    throw SaveError("The stored value of " + key + " has the wrong type");
}

} // namespace quorvel::Runtime::Saving
