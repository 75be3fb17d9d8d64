/*
 * Interpolates quaternions, overwrites chosen components and limits a rotation per axis. The
 * in-place forms of Lerp and Set compute through their NoRef twins and then assign, so both give
 * the same value.
 */
#include "foundation/extensions/QuaternionExt.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace quorvel::Extensions {

using engine::Quaternion;

Quaternion QuaternionExt::Lerp(Quaternion& from, const Quaternion& to, float t) {
    return from = LerpNoRef(from, to, t);
}

Quaternion QuaternionExt::LerpNoRef(const Quaternion& from, const Quaternion& to, float t) {
    return Quaternion::Lerp(from, to, t);
}

Quaternion QuaternionExt::SlerpNoRef(const Quaternion& from, const Quaternion& to, float t) {
    return Quaternion::Slerp(from, to, t);
}

Quaternion QuaternionExt::Set(Quaternion& q, std::optional<float> x, std::optional<float> y,
                              std::optional<float> z) {
    return q = SetNoRef(q, x, y, z);
}

Quaternion QuaternionExt::SetNoRef(Quaternion q, std::optional<float> x, std::optional<float> y,
                                   std::optional<float> z) {
    if (x) q.x = *x;
    if (y) q.y = *y;
    if (z) q.z = *z;
    return q;
}

Quaternion QuaternionExt::Clamp(Quaternion& q, const engine::Vector3& min, const engine::Vector3& max) {
    // Dividing by w cancels the sign shared by q and −q, which are the same rotation. w is
    // overwritten last because the three divisions read it.
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A turn of 90 degrees about x has x / w = 1 and reads as 90; with a max of 60 it becomes
        // tan(30°) ≈ 0.577.
        float angle = 2.0f * engine::Mathf::RAD2DEG * std::atan(q[axis]);
        angle = std::clamp(angle, min[axis], max[axis]);
        q[axis] = std::tan(0.5f * engine::Mathf::DEG2RAD * angle);
    }
    return q = q.Normalized();
}

} // namespace quorvel::Extensions
