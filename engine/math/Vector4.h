// A four-component vector: homogeneous points (w = 1) and directions (w = 0), matrix columns.
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <cmath>

namespace engine {

// A plain value type that starts with all four components at zero, w included, so a default value
// is a direction rather than a point.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // w defaults to 0, which makes a direction that translation does not affect; pass 1 for a
    // point. Being explicit, it keeps a Vector3 from turning into a Vector4 unnoticed.
    constexpr explicit Vector4(const Vector3& v, float w = 0.0f) : x(v.x), y(v.y), z(v.z), w(w) {}

    // Indices 0, 1 and 2 are x, y and z; every other index is w, with no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Includes w, so the point (3,4,0,1) has 26 here and not the 25 of its Vector3 part.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Zero for a vector too short to have a direction.
    Vector4 Normalized() const;
    // Scales w along with the rest, so a point does not keep w = 1 unless x, y and z are all zero.
    void Normalize() { *this = Normalized(); }

    // Sums all four products. With a plane's normal in x, y, z and its offset in w, the dot
    // product with a point (w = 1) adds the offset.
    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static float Distance(const Vector4& a, const Vector4& b);
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
    // Interpolates w too; between two points with w = 1 it stays 1.
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // The distance is measured over four components, so a difference in w uses up part of
    // maxDistance.
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistance);
    // Each component is chosen separately, so the result can mix both inputs.
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    // Compares and scales with w included; clamping a point therefore also changes its w when it
    // is too long.
    static Vector4 ClampMagnitude(const Vector4& v, float maxLength);
    // Component-wise within eps.
    static bool Approximately(const Vector4& a, const Vector4& b, float eps = 1e-5f) {
        return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps &&
               std::fabs(a.w - b.w) <= eps;
    }

    // Updates the components in order and returns the vector itself, so calls can be chained.
    constexpr Vector4& operator+=(const Vector4& o) { return x += o.x, y += o.y, z += o.z, w += o.w, *this; }
    constexpr Vector4& operator-=(const Vector4& o) { return x -= o.x, y -= o.y, z -= o.z, w -= o.w, *this; }
    constexpr Vector4& operator*=(float s) { return x *= s, y *= s, z *= s, w *= s, *this; }
    constexpr Vector4& operator/=(float s) { return x /= s, y /= s, z /= s, w /= s, *this; }
};

// Adds w as well: a point plus a direction keeps w = 1, while two points add up to w = 2.
constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
// The difference of two points with w = 1 has w = 0, which is a direction.
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
constexpr Vector4 operator*(const Vector4& v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, const Vector4& v) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
// Dividing a homogeneous point by its own w brings w back to 1; a zero w is not checked for.
constexpr Vector4 operator/(const Vector4& v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
// Compares w too, so a point and a direction with the same x, y and z differ.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

// Defined after the operators it uses, and inline through constexpr, so it can stay in the header.
constexpr Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return a + (b - a) * t;
}

// Drops w without dividing by it, so a projected point must be divided by w before the conversion.
constexpr Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

} // namespace engine
