// How data objects and variable references compare and print their values: equality is exact
// (a NaN equals NaN, vectors and colours compare component by component), text is the shortest
// form that reads back to the same number.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace quorvel::Runtime {

std::string ToText(bool value);
std::string ToText(int32_t value);
std::string ToText(int64_t value);
std::string ToText(float value);
std::string ToText(double value);
std::string ToText(const std::string& value);
std::string ToText(const engine::Vector2& value);
std::string ToText(const engine::Vector3& value);
std::string ToText(const engine::Vector4& value);
std::string ToText(const engine::Quaternion& value);
std::string ToText(const engine::Color& value);
std::string ToText(const engine::AnimationCurve& value);
// An object by its name; an empty reference has no text.
std::string ObjectText(const engine::Object* object);
template <typename T> std::string ToText(const engine::Ref<T>& value) {
    return ObjectText(value.Get());
}
template <typename T> std::string ToText(const std::vector<T>& values) {
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i)
        text += (i ? ", " : "") + ToText(values[i]);
    return text + "]";
}

inline bool SameFloat(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
template <typename T> bool ValuesEqual(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else if constexpr (std::is_same_v<T, engine::Vector2>) {
        return SameFloat(a.x, b.x) && SameFloat(a.y, b.y);
    } else if constexpr (std::is_same_v<T, engine::Vector3>) {
        return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z);
    } else if constexpr (std::is_same_v<T, engine::Vector4> || std::is_same_v<T, engine::Quaternion>) {
        return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z) && SameFloat(a.w, b.w);
    } else if constexpr (std::is_same_v<T, engine::Color>) {
        return SameFloat(a.r, b.r) && SameFloat(a.g, b.g) && SameFloat(a.b, b.b) && SameFloat(a.a, b.a);
    } else {
        return a == b;
    }
}

} // namespace quorvel::Runtime
