/*
 * Builds, combines, inverts and takes apart column-major 4x4 matrices. A point usually passes
 * through an object's TRS matrix, then the camera's view matrix, then a projection, and
 * MultiplyPoint finishes with the divide by w. TRS leaves the bottom row at 0, 0, 0, 1, which is
 * what lets Inverse choose its cheaper path. Rotation depends on LossyScale for both the lengths
 * and the mirror sign, so those two must change together. Operations return new values and leave
 * their operands untouched.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

// Writes the product T * R * S directly: each rotation column is multiplied by its own scale
// factor. r must have unit length, since it is not normalized here and another length would
// distort the axes.
Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    float x2 = r.x * 2.0f, y2 = r.y * 2.0f, z2 = r.z * 2.0f;
    float xx = r.x * x2, yy = r.y * y2, zz = r.z * z2;
    float xy = r.x * y2, xz = r.x * z2, yz = r.y * z2;
    float wx = r.w * x2, wy = r.w * y2, wz = r.w * z2;
    Matrix4x4 out;
    out.m[0] = (1.0f - (yy + zz)) * s.x;
    out.m[1] = (xy + wz) * s.x;
    out.m[2] = (xz - wy) * s.x;
    out.m[4] = (xy - wz) * s.y;
    out.m[5] = (1.0f - (xx + zz)) * s.y;
    out.m[6] = (yz + wx) * s.y;
    out.m[8] = (xz + wy) * s.z;
    out.m[9] = (yz - wx) * s.z;
    out.m[10] = (1.0f - (xx + yy)) * s.z;
    out.m[12] = t.x;
    out.m[13] = t.y;
    out.m[14] = t.z;
    out.m[15] = 1.0f;
    return out;
}

// With near 1 and far 3 the Z row is -2 and -3: view z = -1 gives -1 / 1 = -1, and z = -3 gives 3
// / 3 = 1. near and far must differ, and aspect must not be 0.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float near, float far) {
    float f = 1.0f / std::tan(fovYDegrees * Mathf::DEG2RAD * 0.5f);
    float depth = near - far;
    Matrix4x4 out;
    out(0, 0) = f / aspect;
    out(1, 1) = f;
    out(2, 2) = (far + near) / depth;
    out(2, 3) = 2.0f * far * near / depth;
    // Copies -z into w, so the later divide shrinks things with distance.
    out(3, 2) = -1.0f;
    return out;
}

// Maps each range linearly onto [-1, 1]: left 0 and right 10 give scale 0.2 and offset -1, so x =
// 10 lands on 1. The two ends of a range must differ.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float near, float far) {
    Matrix4x4 out;
    out(0, 0) = 2.0f / (right - left);
    out(1, 1) = 2.0f / (top - bottom);
    out(2, 2) = -2.0f / (far - near);
    out(0, 3) = -(right + left) / (right - left);
    out(1, 3) = -(top + bottom) / (top - bottom);
    out(2, 3) = -(far + near) / (far - near);
    out(3, 3) = 1.0f;
    return out;
}

Matrix4x4 Matrix4x4::WorldToCameraMatrix(const Vector3& position, const Quaternion& rotation) {
    // Inverse of a rigid transform: R^-1 * T^-1, then negate the Z row.
    Quaternion inv = Quaternion::Inverse(rotation);
    Matrix4x4 view = TRS(Vector3::Zero(), inv, Vector3::One());
    // The inverse undoes the translation first, so the negated position has to be turned into
    // camera axes.
    Vector3 t = inv * -position;
    view.m[12] = t.x;
    view.m[13] = t.y;
    view.m[14] = t.z;
    // These four elements are the Z row. The flip must follow the translation writes, or element
    // 14 would keep its old sign. An unrotated camera at z = -10 then sees the world origin at
    // view z = -10.
    view.m[2] = -view.m[2];
    view.m[6] = -view.m[6];
    view.m[10] = -view.m[10];
    view.m[14] = -view.m[14];
    return view;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Transforms (no projection row) take the short way: invert the 3x3 part, then the translation.
    if (m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f) {
        Vector3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
        // The rows of the inverse are the pairwise cross products of the columns over the determinant.
        Vector3 r0 = Vector3::Cross(c1, c2), r1 = Vector3::Cross(c2, c0), r2 = Vector3::Cross(c0, c1);
        // r0 is already c1 x c2, so one dot product completes the determinant.
        float det = Vector3::Dot(c0, r0);
        if (det == 0.0f) return Zero();
        float invDet = 1.0f / det;
        r0 *= invDet;
        r1 *= invDet;
        r2 *= invDet;
        Vector3 t{m[12], m[13], m[14]};
        // The constructor takes columns, so the rows are laid out transposed. A scale of 2 with
        // translation x = 6 inverts to scale 0.5 and translation x = -3.
        return {{r0.x, r1.x, r2.x, 0.0f},
                {r0.y, r1.y, r2.y, 0.0f},
                {r0.z, r1.z, r2.z, 0.0f},
                {-Vector3::Dot(r0, t), -Vector3::Dot(r1, t), -Vector3::Dot(r2, t), 1.0f}};
    }
    // General case by cofactor expansion; the same formula inverts either storage order.
    float inv[16];
    // Each entry is a signed 3x3 minor already in its transposed place; the division by the
    // determinant waits until the end.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The first column of this matrix times the first row of the undivided inverse gives the
    // determinant, reusing the minors above.
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0.0f) return Zero();
    float invDet = 1.0f / det;
    Matrix4x4 out;
    for (int i = 0; i < 16; ++i)
        out.m[i] = inv[i] * invDet;
    return out;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out(r, c) = (*this)(c, r);
    return out;
}

float Matrix4x4::Determinant() const {
    // Expansion by 2x2 minors of the first two and last two columns.
    float a0 = m[0] * m[5] - m[1] * m[4], a1 = m[0] * m[6] - m[2] * m[4], a2 = m[0] * m[7] - m[3] * m[4];
    float a3 = m[1] * m[6] - m[2] * m[5], a4 = m[1] * m[7] - m[3] * m[5], a5 = m[2] * m[7] - m[3] * m[6];
    float b0 = m[8] * m[13] - m[9] * m[12], b1 = m[8] * m[14] - m[10] * m[12],
          b2 = m[8] * m[15] - m[11] * m[12];
    float b3 = m[9] * m[14] - m[10] * m[13], b4 = m[9] * m[15] - m[11] * m[13],
          b5 = m[10] * m[15] - m[11] * m[14];
    // Each minor is paired with the one from the other two rows: a0 uses rows 0 and 1, b5 rows 2
    // and 3. The signs follow from that row order.
    return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    // A w of 0 has no finite point, so the coordinates are returned undivided.
    float w = r.w != 0.0f ? 1.0f / r.w : 1.0f;
    return {r.x * w, r.y * w, r.z * w};
}

Vector3 Matrix4x4::LossyScale() const {
    Vector3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
    float sx = c0.Magnitude();
    // Lengths lose the sign, so the triple product recovers mirroring. Which axis was mirrored
    // can't be known: a scale of (1, -1, 1) comes back as (-1, 1, 1), with a half turn about
    // Forward in Rotation.
    if (Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.0f) sx = -sx;
    return {sx, c1.Magnitude(), c2.Magnitude()};
}

Quaternion Matrix4x4::Rotation() const {
    Vector3 s = LossyScale();
    if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return Quaternion::Identity();
    // Dividing by the signed x scale also removes the mirroring, leaving the proper rotation axes
    // that FromAxes needs.
    return Quaternion::FromAxes(Vector3{m[0], m[1], m[2]} / s.x, Vector3{m[4], m[5], m[6]} / s.y,
                                Vector3{m[8], m[9], m[10]} / s.z);
}

// eps is an absolute limit per element, so large translations may need a wider one.
bool Matrix4x4::Approximately(const Matrix4x4& a, const Matrix4x4& b, float eps) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > eps) return false;
    return true;
}

// Column c of the result is a applied to column c of b, so the product applies b first.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c) {
        const float* bc = b.m + c * 4;
        for (int r = 0; r < 4; ++r)
            out.m[c * 4 + r] = a.m[r] * bc[0] + a.m[4 + r] * bc[1] + a.m[8 + r] * bc[2] + a.m[12 + r] * bc[3];
    }
    return out;
}

// Exact comparison: 0 equals -0, and a matrix containing NaN differs even from itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

} // namespace engine
