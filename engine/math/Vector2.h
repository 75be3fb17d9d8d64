// A 2D point or direction (UI positions, joystick input, texture coordinates). X right, Y up.
#pragma once

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

// A declaration is enough for the reference parameter below; Vector3.h includes this header, so
// including it here would be circular.
struct Vector3;

// A plain value type that starts at zero and keeps no cached length, so x and y may be written
// directly at any time.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}
    // Drops z; defined in Vector3.h.
    constexpr explicit Vector2(const Vector3& v);

    // Index 0 is x and every other index is y; there is no range check.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // Avoids the square root, so comparing it with a squared limit is the cheap way to test a
    // length.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Zero for a vector too short to have a direction.
    Vector2 Normalized() const;
    void Normalize() { *this = Normalized(); }

    // Zero for perpendicular vectors and negative when they point more than 90 degrees apart.
    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(const Vector2& a, const Vector2& b);
    // Defined below the struct because its body uses the free operators declared there.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Returns target itself once it is within maxDistance, so repeated calls end exactly on it.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistance);
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    // Unsigned angle in degrees, [0, 180].
    static float Angle(const Vector2& from, const Vector2& to);
    // Positive when turning from -> to is counter-clockwise (right towards up).
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // The normal must have unit length, since the result is not divided by its squared length.
    static Vector2 Reflect(const Vector2& direction, const Vector2& normal);
    // velocity is both read and written: keep one variable per followed value and pass it again on
    // the next call. A deltaTime of zero or less returns current and leaves velocity alone.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    // Component-wise within eps.
    static bool Approximately(const Vector2& a, const Vector2& b, float eps = 1e-5f) {
        return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
    }

    constexpr Vector2& operator+=(const Vector2& o) { return x += o.x, y += o.y, *this; }
    constexpr Vector2& operator-=(const Vector2& o) { return x -= o.x, y -= o.y, *this; }
    // s is a copy, so v *= v.x scales both components by the old x.
    constexpr Vector2& operator*=(float s) { return x *= s, y *= s, *this; }
    constexpr Vector2& operator/=(float s) { return x /= s, y /= s, *this; }
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(const Vector2& v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(const Vector2& v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, const Vector2& v) {
    return {v.x * s, v.y * s};
}
// Zero is not checked for; callers that divide by a length test it first, as Normalized does.
constexpr Vector2 operator/(const Vector2& v, float s) {
    return {v.x / s, v.y / s};
}
// Exact comparison, with no tolerance: use Approximately for computed values. A NaN component
// makes a vector unequal even to itself.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

// A t outside 0 to 1 extrapolates: from (0,0) to (10,20), t = 1.5 gives (15,30).
constexpr Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
}

} // namespace engine
