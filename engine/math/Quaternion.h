// A rotation. q * v rotates v; a * b applies b first, then a. Euler angles are degrees applied
// Z first, then X, then Y: Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
#pragma once

#include "engine/math/Vector3.h"

#include <cmath>

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Angles that Euler() turns back into this rotation, each in [0, 360). x is kept in [-90, 90]
    // (as 270..360 or 0..90); at +-90 the whole turn about the vertical goes into y and z is 0.
    Vector3 EulerAngles() const;

    // Identity for a zero axis; the axis need not be unit length.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Angle in [0, 360] and a unit axis; the axis is Right for (near) identity.
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    // Rotation whose Forward is forward and whose Up is as close to up as possible. Identity for a
    // zero forward; when up is parallel to forward, the shortest turn from Forward is used.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    // Shortest rotation turning direction from into direction to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Rotation that maps Right, Up, Forward to the given orthonormal axes (the columns of a
    // rotation matrix).
    static Quaternion FromAxes(const Vector3& right, const Vector3& up, const Vector3& forward);

    static Quaternion Inverse(const Quaternion& q);
    Quaternion Inverse() const { return Inverse(*this); }
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations, [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Both interpolations take the shorter way round.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Unit length; Identity for a (near) zero quaternion.
    Quaternion Normalized() const;
    void Normalize() { *this = Normalized(); }

    // The same rotation within eps per component (q and -q are the same rotation).
    static bool Approximately(const Quaternion& a, const Quaternion& b, float eps = 1e-5f) {
        float s = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
        return std::fabs(a.x - s * b.x) <= eps && std::fabs(a.y - s * b.y) <= eps &&
               std::fabs(a.z - s * b.z) <= eps && std::fabs(a.w - s * b.w) <= eps;
    }
};

constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by the unit quaternion q.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v + w * t + u x t with t = 2 (u x v): fewer multiplies than building the matrix.
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

} // namespace engine
