// A 3D point or direction. Left-handed: X right, Y up, Z forward; see Math.h for all conventions.
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

#include <cmath>

namespace engine {

// Declared only, because Vector4.h includes this header and defines the constructor that takes
// one.
struct Vector4;

// A plain value type that starts at zero. Nothing marks a value as a point or a direction; that is
// up to the caller, and Vector4 carries the difference in w when it matters.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    // z keeps its default of 0.
    constexpr Vector3(float x, float y) : x(x), y(y) {}
    // z = 0.
    constexpr explicit Vector3(const Vector2& v) : x(v.x), y(v.y) {}
    // Drops w; defined in Vector4.h.
    constexpr explicit Vector3(const Vector4& v);

    // Indices 0 and 1 are x and y; every other index is z, with no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // No component is infinite or NaN.
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    // Squares the components first, so very large ones can overflow to infinity although the true
    // length would fit a float.
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Zero for a vector too short to have a direction.
    Vector3 Normalized() const;
    // A vector too short to normalize becomes zero in place, so its old value is lost.
    void Normalize() { *this = Normalized(); }

    // For unit vectors this is the cosine of the angle between them.
    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Cross(Right, Up) == Forward (left-handed).
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies component by component, for example to apply a separate factor to each axis.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(const Vector3& a, const Vector3& b);
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Moves along the straight line, so directions of equal length get shorter on the way: halfway
    // from Right to Up the length is about 0.707. Slerp keeps it.
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Never passes target for a maxDistance of zero or more; a negative one moves away from it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
    // Works on each component alone, so the result may equal neither input: (1,5,0) and (3,2,4)
    // give (1,2,0). Together with Max this grows the corners of a bounding box.
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Shortens a longer vector without turning it and returns a shorter one unchanged.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // Unsigned angle in degrees, [0, 180].
    static float Angle(const Vector3& from, const Vector3& to);
    // The angle that rotates from towards to about axis, as Quaternion::AngleAxis(angle, axis) would:
    // SignedAngle(Forward, Right, Up) == +90.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // The part of v along onNormal, which need not have unit length; a zero onNormal gives zero.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // What is left of v after removing its part along planeNormal, so the plane is taken to pass
    // through the origin.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Unlike Project, this needs a unit normal; another length scales the correction by its
    // square.
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    // Spherical interpolation of directions: the angle and the length are interpolated separately.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    // A t outside 0 to 1 keeps turning past the ends, and the length is extrapolated as well.
    // Opposite directions have no single plane between them, so one is chosen.
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Turns current towards target by at most maxDegreesDelta and changes its length by at most
    // maxMagnitudeDelta.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxDegreesDelta,
                                 float maxMagnitudeDelta);
    // Eases current to target with velocity as memory between frames. smoothTime is raised to at
    // least 0.0001 to keep its division finite, and maxSpeed is in units per unit of deltaTime.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    // Component-wise within eps.
    static bool Approximately(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
        return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
    }

    constexpr Vector3& operator+=(const Vector3& o) { return x += o.x, y += o.y, z += o.z, *this; }
    constexpr Vector3& operator-=(const Vector3& o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
    // s is passed by value, so dividing or scaling by one of the vector's own components uses its
    // old value throughout.
    constexpr Vector3& operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
    constexpr Vector3& operator/=(float s) { return x /= s, y /= s, z /= s, *this; }
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(const Vector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, const Vector3& v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(const Vector3& v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
// Exact on each component, though 0 and -0 compare equal; Approximately allows for rounding.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
// Built on ==, so a vector holding NaN counts as different from itself.
constexpr bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

// At t = 0 this gives a, while at t = 1 rounding in (b - a) can leave it slightly off b.
constexpr Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

// Placed here because it reads the members of Vector3, which must be complete. Code that converts
// to Vector2 therefore has to include this header.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

} // namespace engine
