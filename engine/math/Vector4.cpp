/*
 * Supplies the Vector4 operations that need a length. All four components count alike, so w takes
 * part in every length and distance here.
 */
#include "engine/math/Vector4.h"

namespace engine {

Vector4 Vector4::Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
}

float Vector4::Distance(const Vector4& a, const Vector4& b) {
    return (a - b).Magnitude();
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistance) {
    Vector4 delta = target - current;
    float sqr = delta.SqrMagnitude();
    // An exact hit returns before the division by the length, even when maxDistance is negative.
    if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance)) return target;
    return current + delta / std::sqrt(sqr) * maxDistance;
}

Vector4 Vector4::ClampMagnitude(const Vector4& v, float maxLength) {
    float sqr = v.SqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}

} // namespace engine
