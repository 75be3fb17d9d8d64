/*
 * Supplies the longer Vector3 operations, from normalizing and projection to spherical
 * interpolation and damped following. Slerp and RotateTowards split their inputs into length and
 * unit direction, turn the direction through the shared helper RotateInPlane, then put a
 * separately computed length back. Inputs too short to have a direction take a straight-line path
 * instead. Angles are in degrees at the public interface and in radians inside.
 */
#include "engine/math/Vector3.h"

namespace engine {

namespace {
// Also the limit below which SlerpUnclamped and RotateTowards treat an input as having no
// direction.
constexpr float NORMALIZE_MIN = 1e-5f;
}

Vector3 Vector3::Normalized() const {
    float m = Magnitude();
    return m > NORMALIZE_MIN ? *this / m : Zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).Magnitude();
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 delta = target - current;
    float sqr = delta.SqrMagnitude();
    // The zero test stands apart because a negative maxDistance skips the second test, and the
    // division below needs a non-zero length.
    if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance)) return target;
    return current + delta / std::sqrt(sqr) * maxDistance;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sqr = v.SqrMagnitude();
    // A zero vector returns here, so the division below never sees a zero length.
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    // atan2 of |cross| and dot stays precise for nearly parallel vectors, where acos does not.
    return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::RAD2DEG;
}

// The axis only picks the sign; the size is the full angle between the vectors, not the angle seen
// along the axis.
float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sqr = onNormal.SqrMagnitude();
    if (sqr == 0.0f) return Zero();
    // Dividing by the squared length lets onNormal have any non-zero length: (3,4,0) onto (2,0,0)
    // is 6 / 4 = 1.5 times it, or (3,0,0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // With a zero normal Project yields zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - 2.0f * Dot(direction, normal) * normal;
}

namespace {

// A unit vector perpendicular to v (v non-zero).
Vector3 AnyPerpendicular(const Vector3& v) {
    Vector3 p = Vector3::Cross(v, Vector3::Up());
    // The cross product vanishes when v lies along Up, and Right then serves instead. The limit
    // scales with v's squared length, so the choice depends on direction alone.
    if (p.SqrMagnitude() < 1e-8f * v.SqrMagnitude()) p = Vector3::Cross(v, Vector3::Right());
    return p.Normalized();
}

// Rotates unit vector a towards unit vector b by angle radians in their common plane.
Vector3 RotateInPlane(const Vector3& a, const Vector3& b, float angle) {
    // For unit inputs the length of this product is the sine of the angle between them, near zero
    // for both parallel and opposite vectors.
    Vector3 axis = Vector3::Cross(a, b);
    if (axis.SqrMagnitude() < 1e-12f) {
        // Parallel or opposite: any plane through a will do.
        axis = AnyPerpendicular(a);
    } else {
        axis = axis.Normalized();
    }
    // Rodrigues' formula; the axis is perpendicular to a.
    return a * std::cos(angle) + Vector3::Cross(axis, a) * std::sin(angle);
}

} // namespace

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float lenA = a.Magnitude();
    float lenB = b.Magnitude();
    if (lenA < NORMALIZE_MIN || lenB < NORMALIZE_MIN) return LerpUnclamped(a, b, t);
    Vector3 ua = a / lenA;
    Vector3 ub = b / lenB;
    float angle = std::atan2(Cross(ua, ub).Magnitude(), Dot(ua, ub));
    // From (2,0,0) to (0,4,0) at t = 0.5, the 90 degree angle becomes 45 and the length 3.
    return RotateInPlane(ua, ub, angle * t) * Mathf::LerpUnclamped(lenA, lenB, t);
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxDegreesDelta,
                               float maxMagnitudeDelta) {
    float lenA = current.Magnitude();
    float lenB = target.Magnitude();
    if (lenA < NORMALIZE_MIN || lenB < NORMALIZE_MIN) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 ua = current / lenA;
    Vector3 ub = target / lenB;
    float angle = std::atan2(Cross(ua, ub).Magnitude(), Dot(ua, ub));
    float step = Mathf::Min(angle, maxDegreesDelta * Mathf::DEG2RAD);
    float length = Mathf::MoveTowards(lenA, lenB, maxMagnitudeDelta);
    // Returning the target direction itself avoids rounding from the rotation, and covers vectors
    // that are already aligned.
    if (step >= angle) return ub * length;
    return RotateInPlane(ua, ub, step) * length;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limiting the remaining distance to maxSpeed * smoothTime limits the speed; the spring then
    // pulls to clampedTarget, which lies on the line to the real target.
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 clampedTarget = current - change;
    Vector3 temp = (velocity + omega * change) * deltaTime;
    // Uses temp from the old velocity, so it has to come after that line.
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;
    // Never overshoot: arriving this frame stops the motion.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Zero();
    }
    return output;
}

} // namespace engine
