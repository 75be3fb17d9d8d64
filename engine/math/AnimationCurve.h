// A float over time, made of keys joined by cubic Hermite segments (tweens, gameplay tuning,
// animation). Keys are kept sorted by time, at most one per time.
#pragma once

#include "engine/math/Keyframe.h"

#include <initializer_list>
#include <vector>

namespace engine {

// What the curve does before its first key and after its last.
enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; a key at a time already taken is dropped.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    // Index of the new key, or -1 (and no change) when a key already has that time.
    // AddKey(time, value) gives the key flat (zero) tangents.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces the key at index and returns its new index. When another key already has key.time,
    // the moved key keeps its old time. -1 and no change for an index out of range.
    int MoveKey(int index, const Keyframe& key);
    // No change for an index out of range.
    void RemoveKey(int index);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }

    // 0 with no key, the key's value with one key.
    float Evaluate(float time) const;

    WrapMode PreWrapMode() const { return _preWrapMode; }
    void SetPreWrapMode(WrapMode mode) { _preWrapMode = mode; }
    WrapMode PostWrapMode() const { return _postWrapMode; }
    void SetPostWrapMode(WrapMode mode) { _postWrapMode = mode; }

    // Both tangents of the key at index become one: weight 0 takes the mean of its in and out
    // tangents, weight 1 the slope from the previous key to the next (for an end key, of its one
    // segment), and weights between blend the two. No change for an index out of range.
    void SmoothTangents(int index, float weight);

    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: starts and stops gently.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    friend bool operator==(const AnimationCurve& a, const AnimationCurve& b) {
        return a._keys == b._keys && a._preWrapMode == b._preWrapMode && a._postWrapMode == b._postWrapMode;
    }
    friend bool operator!=(const AnimationCurve& a, const AnimationCurve& b) { return !(a == b); }

private:
    float WrapTime(float time) const;

    std::vector<Keyframe> _keys;
    WrapMode _preWrapMode = WrapMode::Clamp;
    WrapMode _postWrapMode = WrapMode::Clamp;
};

} // namespace engine
