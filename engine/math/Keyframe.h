// One key of an AnimationCurve: a value at a time, with the slopes (value per second) the curve
// has arriving at the key and leaving it. An infinite tangent holds the value until the next key.
#pragma once

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value, float inTangent = 0.0f, float outTangent = 0.0f)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}
};

constexpr bool operator==(const Keyframe& a, const Keyframe& b) {
    return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent &&
           a.outTangent == b.outTangent;
}
constexpr bool operator!=(const Keyframe& a, const Keyframe& b) {
    return !(a == b);
}

} // namespace engine
