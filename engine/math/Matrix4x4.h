// A 4x4 transform matrix: column-major storage, column vectors (M * p), TRS(t, r, s) = T * R * S.
// Projections produce OpenGL clip space (z in [-1, 1], camera looking down -Z); WorldToCameraMatrix
// flips Z so that a camera looking down +Z in our left-handed world renders through them.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    // m[col * 4 + row], the layout glUniformMatrix4fv takes without transposing.
    float m[16] = {};

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

    static constexpr Matrix4x4 Identity() {
        return {{1.0f, 0.0f, 0.0f, 0.0f},
                {0.0f, 1.0f, 0.0f, 0.0f},
                {0.0f, 0.0f, 1.0f, 0.0f},
                {0.0f, 0.0f, 0.0f, 1.0f}};
    }
    static constexpr Matrix4x4 Zero() { return {}; }
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    static constexpr Matrix4x4 Translate(const Vector3& t) {
        return {{1.0f, 0.0f, 0.0f, 0.0f},
                {0.0f, 1.0f, 0.0f, 0.0f},
                {0.0f, 0.0f, 1.0f, 0.0f},
                {t.x, t.y, t.z, 1.0f}};
    }
    static Matrix4x4 Rotate(const Quaternion& r) { return TRS(Vector3::Zero(), r, Vector3::One()); }
    static constexpr Matrix4x4 Scale(const Vector3& s) {
        return {{s.x, 0.0f, 0.0f, 0.0f},
                {0.0f, s.y, 0.0f, 0.0f},
                {0.0f, 0.0f, s.z, 0.0f},
                {0.0f, 0.0f, 0.0f, 1.0f}};
    }
    // View space to clip space: view z = -near maps to NDC -1, z = -far to +1.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float near, float far);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float near, float far);
    // World to view space for a camera at position with rotation: the inverse of its TRS with
    // Z negated, so what the camera sees in front of it (+Z) lands at view -Z.
    static Matrix4x4 WorldToCameraMatrix(const Vector3& position, const Quaternion& rotation);

    // Zero for a singular matrix.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;

    // Full transform with the divide by w (for projections).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform of a point (ignores the bottom row); the fast path for TRS matrices.
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Direction: no translation.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    constexpr Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
    constexpr Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
    constexpr void SetColumn(int i, const Vector4& c) {
        m[i * 4] = c.x, m[i * 4 + 1] = c.y, m[i * 4 + 2] = c.z, m[i * 4 + 3] = c.w;
    }
    constexpr void SetRow(int i, const Vector4& r) {
        m[i] = r.x, m[4 + i] = r.y, m[8 + i] = r.z, m[12 + i] = r.w;
    }

    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // The rotation and scale of a TRS matrix without shear. A negative determinant (mirroring) is
    // given to x, so TRS(GetPosition(), Rotation(), LossyScale()) rebuilds the matrix.
    Quaternion Rotation() const;
    Vector3 LossyScale() const;

    static bool Approximately(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-5f);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    const float* m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

} // namespace engine
