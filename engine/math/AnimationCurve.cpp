/*
 * Stores keys in time order and evaluates the curve between them. Every insertion goes through
 * AddKey(const Keyframe&), which keeps the times sorted and distinct; the binary search and the
 * divisions by time differences elsewhere rely on that. Evaluate first maps the time into the key
 * range with WrapTime, then blends the two surrounding keys using their values and tangents. The
 * static builders only choose keys and tangents that give the wanted shape.
 */
#include "engine/math/AnimationCurve.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool EarlierThan(const Keyframe& k, float time) {
    return k.time < time;
}

} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys)
        AddKey(k);
}

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
    for (const Keyframe& k : keys)
        AddKey(k);
}

int AnimationCurve::AddKey(float time, float value) {
    return AddKey(Keyframe(time, value));
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key not earlier than the new one, which is both the insertion point and the
    // only place an equal time could be.
    auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time, EarlierThan);
    if (it != _keys.end() && it->time == key.time) return -1;
    auto index = it - _keys.begin();
    _keys.insert(it, key);
    return static_cast<int>(index);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= Length()) return -1;
    Keyframe moved = key;
    for (int i = 0; i < Length(); ++i)
        if (i != index && _keys[i].time == key.time) moved.time = _keys[index].time;
    // The old key goes before the new one is added, so its own time is free again and AddKey can
    // find the new sorted place. With keys at 0, 1 and 2, moving index 0 to time 3 returns 2.
    _keys.erase(_keys.begin() + index);
    return AddKey(moved);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return;
    _keys.erase(_keys.begin() + index);
}

// Needs at least one key; Evaluate calls it only with two or more, so the length is above zero.
// Both end times count as inside, so a looping curve still gives its last value exactly at the
// end.
float AnimationCurve::WrapTime(float time) const {
    float start = _keys.front().time;
    float end = _keys.back().time;
    float length = end - start;
    WrapMode mode;
    if (time < start)
        mode = _preWrapMode;
    else if (time > end)
        mode = _postWrapMode;
    else
        return time;
    // With keys from 1 to 3 and a time of 3.5, Loop gives 1.5, PingPong 2.5 and Clamp 3.
    switch (mode) {
    case WrapMode::Loop:
        return start + Mathf::Repeat(time - start, length);
    case WrapMode::PingPong:
        return start + Mathf::PingPong(time - start, length);
    case WrapMode::Clamp:
        break;
    }
    return Mathf::Clamp(time, start, end);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (_keys.size() == 1) return _keys.front().value;
    time = WrapTime(time);
    // Finds the first key strictly later than the time, so a key exactly at that time becomes k0
    // and its value is returned unblended.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == _keys.begin()) return _keys.front().value;
    if (next == _keys.end()) return _keys.back().value;
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    float m0 = k0.outTangent;
    float m1 = k1.inTangent;
    // An infinite slope would turn the sum below into infinity or NaN, so a non-finite tangent on
    // either side of the segment makes it a step.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
    // Tangents are per unit of time while s runs from 0 to 1, so they are multiplied by dt below.
    float dt = k1.time - k0.time;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * m0 + h01 * k1.value + h11 * dt * m1;
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= Length()) return;
    Keyframe& key = _keys[index];
    float mean = (key.inTangent + key.outTangent) * 0.5f;
    float slope = 0.0f;
    if (Length() > 1) {
        // An end key stands in for its missing neighbour, which leaves the slope of its single
        // segment.
        const Keyframe& prev = _keys[index > 0 ? index - 1 : index];
        const Keyframe& next = _keys[index + 1 < Length() ? index + 1 : index];
        slope = (next.value - prev.value) / (next.time - prev.time);
    }
    float t = Mathf::LerpUnclamped(mean, slope, Mathf::Clamp01(weight));
    key.inTangent = t;
    key.outTangent = t;
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    // Equal slopes at both facing tangents make the cubic a straight line: from 0 at time 0 to 10
    // at time 2 the slope is 5, and time 1 gives 5.
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, slope),
                          Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

} // namespace engine
