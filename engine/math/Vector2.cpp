/*
 * Supplies the longer Vector2 operations: normalizing, limiting a length, stepping to a target,
 * measuring angles, reflecting and damped following. Where a vector is divided by its length, a
 * test ahead of the division deals with zero length. SmoothDamp builds on ClampMagnitude and keeps
 * its motion between frames in the caller's velocity.
 */
#include "engine/math/Vector2.h"

namespace engine {

namespace {
constexpr float NORMALIZE_MIN = 1e-5f;
}

Vector2 Vector2::Normalized() const {
    float m = Magnitude();
    return m > NORMALIZE_MIN ? *this / m : Zero();
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
    return (a - b).Magnitude();
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistance) {
    Vector2 delta = target - current;
    float sqr = delta.SqrMagnitude();
    // Squaring loses the sign of maxDistance, so a negative one is kept from snapping and moves
    // away from target. From (0,0) to (3,4) with 2, sqr 25 exceeds 4 and the result is (1.2, 1.6).
    if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance)) return target;
    return current + delta / std::sqrt(sqr) * maxDistance;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    float sqr = v.SqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    // atan2 of |cross| and dot stays precise for nearly parallel vectors, where acos does not.
    float cross = from.x * to.y - from.y * to.x;
    return std::atan2(std::fabs(cross), Dot(from, to)) * Mathf::RAD2DEG;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    float cross = from.x * to.y - from.y * to.x;
    return std::atan2(cross, Dot(from, to)) * Mathf::RAD2DEG;
}

Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal) {
    // Mirrors only for a unit normal: (1,-1) against (0,1) has dot -1 and gives (1,1).
    return direction - 2.0f * Dot(direction, normal) * normal;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of exp(-x), the decay of a critically damped spring.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector2 clampedTarget = current - change;
    Vector2 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector2 output = clampedTarget + (change + temp) * decay;
    // Never overshoot: arriving this frame stops the motion.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Zero();
    }
    return output;
}

} // namespace engine
