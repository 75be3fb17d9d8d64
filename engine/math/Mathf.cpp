/*
 * Implements the scalar helpers that need more than one expression: stepping along the shorter
 * arc, spring damping, list extremes and half-to-even rounding. The functions keep no state; the
 * damping velocity belongs to the caller, who must pass the same variable each frame. Empty lists
 * yield 0.
 */
#include "engine/math/Mathf.h"

namespace engine {

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Returns target as given, not a whole turn away: from 350 to 10 with a step of 30 gives 10,
    // not 370.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x); at x = 1 it gives 1 / 2.715 = 0.368.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the gap the spring sees is what limits its speed.
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot: arriving this frame stops the motion.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

float Mathf::Min(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float m = *values.begin();
    for (float v : values)
        m = Min(m, v);
    return m;
}

float Mathf::Max(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float m = *values.begin();
    for (float v : values)
        m = Max(m, v);
    return m;
}

float Mathf::Round(float v) {
    // In double, v + 0.5 is exact for every float, so 0.49999997f does not round up.
    double r = std::floor(static_cast<double>(v) + 0.5);
    // For 2.5, r is 3, a tie on an odd number, so it drops to 2; 3.5 gives 4 and stays.
    if (r - static_cast<double>(v) == 0.5 && std::fmod(r, 2.0) != 0.0) r -= 1.0;
    return static_cast<float>(r);
}

} // namespace engine
