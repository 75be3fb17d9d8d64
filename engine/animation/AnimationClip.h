// A humanoid animation: keyframed local rotations per bone and the hips' offset from their rest
// position, plus events at clip times. Authored in content ("type": "AnimationClip"); because it
// speaks in humanoid bones, one clip plays on every character whatever its proportions.
//
//     {"type": "AnimationClip", "fields": {"_length": 1.2,
//       "_curves": [{"bone": "LeftUpperArm", "keys": [{"time": 0, "rotation": [0, 0, -10]}, ...]}],
//       "_hipsCurve": [{"time": 0, "position": [0, 0, 0]}, ...],
//       "_events": [{"time": 0.6, "functionName": "OnStep"}]}}
//
// Rotations are slerped and the hips offset lerped between keys. A looping sample wraps the time
// and runs from the last key back to the first across the wrap; a single sample clamps it.
#pragma once

#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/HumanPose.h"
#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace engine {

struct RotationKey {
    float time = 0.0f;
    Quaternion rotation;
};

struct PositionKey {
    float time = 0.0f;
    Vector3 position;
};

struct BoneCurve {
    HumanBodyBones bone = HumanBodyBones::Hips;
    std::vector<RotationKey> keys;
};

// Calls the method `functionName` (registered for content, taking nothing or one float, int or
// string) on the components of the animator's object when the clip passes `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

class AnimationClip : public Asset {
    QUORVEL_REFLECTED
public:
    AnimationClip() = default;

    // Seconds; `_length` when authored, else the time of the last key.
    float Length() const { return _length > 0.0f ? _length : _lastKeyTime; }
    void SetLength(float seconds);

    const std::vector<BoneCurve>& Curves() const { return _curves; }
    const std::vector<AnimationEvent>& Events() const { return _events; }
    // For clips made in code; keys are kept in time order.
    void SetCurve(HumanBodyBones bone, std::vector<RotationKey> keys);
    void SetHipsCurve(std::vector<PositionKey> keys);
    void AddEvent(const AnimationEvent& e);
    void ClearEvents() { _events.clear(); }
    bool Animates(HumanBodyBones bone) const;

    // Writes the pose at `time` into `out`: bones with a curve get the sampled rotation, the others
    // keep what `out` held (the caller starts from the rest pose). The same for the hips offset.
    void Sample(double time, bool loop, HumanPose& out) const;

    void OnAfterDeserialize() override;

private:
    void Normalize();

    float _length = 0.0f;
    float _lastKeyTime = 0.0f;
    std::vector<BoneCurve> _curves;
    std::vector<PositionKey> _hipsCurve;
    std::vector<AnimationEvent> _events;
};

} // namespace engine
