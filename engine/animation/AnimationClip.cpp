/*
 * Stores keyed bone rotations, hip positions and events, and turns a time into a pose. The curve
 * and event setters and the deserialization hook end in Normalize, which sorts the keys and drops
 * unusable ones. Sample relies on that: it maps the time into the clip, has Bracket find two keys
 * and a weight for each curve, and blends between them.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The two keys around `t` and the weight of the second. Loops wrap through the seam between
// the last key and the first one `length` later.
template <typename Key>
void Bracket(const std::vector<Key>& keys, double t, bool loop, float length, const Key*& a, const Key*& b,
             float& w) {
    // Needs at least one key, in time order. Normalize removes empty bone curves, and Sample
    // checks the hips curve itself.
    a = b = &keys.front();
    w = 0.0f;
    if (keys.size() == 1) return;
    const Key& first = keys.front();
    const Key& last = keys.back();
    if (t < first.time || t >= last.time) {
        if (!loop || length <= 0.0f) {
            // Without looping, the nearest end key is held.
            a = b = t < first.time ? &first : &last;
            return;
        }
        // Across the seam: from `last` to `first` over (length - last.time) + first.time.
        double span = double(length) - last.time + first.time;
        // With length 2 and keys at 0.25 and 1.75 the span is 0.5. Time 1.875 is 0.125 into it,
        // weight 0.25; time 0.125 is 0.125 + 2 - 1.75 = 0.375 into it, weight 0.75.
        double into = t >= last.time ? t - last.time : t + length - last.time;
        a = &last;
        b = &first;
        w = span > 0.0 ? static_cast<float>(std::clamp(into / span, 0.0, 1.0)) : 1.0f;
        return;
    }
    // Finds the first key strictly after t. Of several keys sharing a time, the last one applies
    // from that time on, which gives a hard step.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](double v, const Key& k) { return v < k.time; });
    if (next == keys.begin() || next == keys.end()) return; // only a time that is not a number gets here
    b = &*next;
    a = &*(next - 1);
    double span = double(b->time) - a->time;
    w = span > 0.0 ? static_cast<float>((t - a->time) / span) : 1.0f;
}

template <typename Key> void SortKeys(std::vector<Key>& keys) {
    // Stable, so keys with equal times keep their given order and such a step does not flip.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) { return x.time < y.time; });
}

} // namespace

void AnimationClip::SetLength(float seconds) {
    // A length that is not finite leaves the old one in place.
    if (!std::isfinite(seconds)) return;
    _length = std::max(0.0f, seconds);
}

void AnimationClip::SetCurve(HumanBodyBones bone, std::vector<RotationKey> keys) {
    // Replaces the bone's earlier curve; passing no keys just removes it.
    std::erase_if(_curves, [&](const BoneCurve& c) { return c.bone == bone; });
    if (!keys.empty()) _curves.push_back({bone, std::move(keys)});
    Normalize();
}

void AnimationClip::SetHipsCurve(std::vector<PositionKey> keys) {
    _hipsCurve = std::move(keys);
    Normalize();
}

void AnimationClip::AddEvent(const AnimationEvent& e) {
    _events.push_back(e);
    Normalize();
}

bool AnimationClip::Animates(HumanBodyBones bone) const {
    return std::any_of(_curves.begin(), _curves.end(), [&](const BoneCurve& c) { return c.bone == bone; });
}

// Loading can bring in lists that never went through the setters, so they get the same treatment
// here.
void AnimationClip::OnAfterDeserialize() {
    Normalize();
}

void AnimationClip::Normalize() {
    // Keys and events at times that are not numbers cannot be ordered, so they are dropped.
    auto unordered = [](const auto& k) { return !std::isfinite(k.time); };
    for (BoneCurve& c : _curves)
        std::erase_if(c.keys, unordered);
    std::erase_if(_hipsCurve, unordered);
    std::erase_if(_events, unordered);
    if (!std::isfinite(_length)) _length = 0.0f;
    // Runs after the key filter, since that may have emptied a curve, and before the loop below,
    // which calls back() on each one.
    std::erase_if(_curves, [](const BoneCurve& c) { return c.keys.empty() || !IsHumanBone(c.bone); });
    float lastKey = 0.0f;
    for (BoneCurve& c : _curves) {
        SortKeys(c.keys);
        for (RotationKey& k : c.keys)
            k.rotation = k.rotation.Normalized();
        lastKey = std::max(lastKey, c.keys.back().time);
    }
    SortKeys(_hipsCurve);
    if (!_hipsCurve.empty()) lastKey = std::max(lastKey, _hipsCurve.back().time);
    SortKeys(_events);
    _lastKeyTime = lastKey;
}

void AnimationClip::Sample(double time, bool loop, HumanPose& out) const {
    const float length = Length();
    if (!std::isfinite(time)) time = 0.0;
    double t = time;
    if (loop && length > 0.0f) {
        t = std::fmod(time, double(length));
        // fmod keeps the sign of the time: with length 2, -0.5 stays -0.5 and becomes 1.5 here.
        if (t < 0.0) t += length;
    } else {
        t = std::clamp(time, 0.0, double(length));
    }
    // Bones without a curve are not written, so they keep what the caller's pose already held.
    for (const BoneCurve& c : _curves) {
        const RotationKey *a, *b;
        float w;
        Bracket(c.keys, t, loop, length, a, b, w);
        out.Rotation(c.bone) = w <= 0.0f ? a->rotation : Quaternion::Slerp(a->rotation, b->rotation, w);
    }
    if (!_hipsCurve.empty()) {
        const PositionKey *a, *b;
        float w;
        Bracket(_hipsCurve, t, loop, length, a, b, w);
        out.hipsOffset = Vector3::Lerp(a->position, b->position, w);
    }
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::RotationKey, "RotationKey") {
    type.Field<&engine::RotationKey::time>("time").Field<&engine::RotationKey::rotation>("rotation");
}
QUORVEL_TYPE_NAMED(engine::PositionKey, "PositionKey") {
    type.Field<&engine::PositionKey::time>("time").Field<&engine::PositionKey::position>("position");
}
QUORVEL_TYPE_NAMED(engine::BoneCurve, "BoneCurve") {
    type.Field<&engine::BoneCurve::bone>("bone").Field<&engine::BoneCurve::keys>("keys");
}
QUORVEL_TYPE_NAMED(engine::AnimationEvent, "AnimationEvent") {
    using E = engine::AnimationEvent;
    type.Field<&E::time>("time")
        .Field<&E::functionName>("functionName")
        .Field<&E::floatParameter>("floatParameter")
        .Field<&E::intParameter>("intParameter")
        .Field<&E::stringParameter>("stringParameter");
}
QUORVEL_TYPE_NAMED(engine::AnimationClip, "AnimationClip") {
    using C = engine::AnimationClip;
    // _lastKeyTime is left out because Normalize derives it again.
    type.Base<engine::Asset>()
        .Field<&C::_length>("_length")
        .Field<&C::_curves>("_curves")
        .Field<&C::_hipsCurve>("_hipsCurve")
        .Field<&C::_events>("_events");
}
