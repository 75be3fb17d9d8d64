// Small components that move or turn a camera target every frame: blend it toward another object
// on chosen axes, widen its camera offset with a value (speed, size), or spin it.
#pragma once

#include "cameras/CameraTarget.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace quorvel::Runtime::Cameras {

class CameraTargetModifier : public engine::Behaviour {
    QUORVEL_REFLECTED
public:
    CameraTarget* cameraTarget() const { return _cameraTarget.Get(); }

protected:
    CameraTargetModifier() = default;
    void Awake() override;
    engine::Ref<CameraTarget> _cameraTarget;
};

enum class Space { World = 0, Self = 1 };

// Each axis of the target moves toward `_target` by its factor (0 stays, 1 follows exactly).
class CameraTargetBlend final : public CameraTargetModifier {
    QUORVEL_REFLECTED
public:
    CameraTargetBlend() = default;
    void SetTarget(engine::Transform* t) { _target = t; }
    void SetFactors(float x, float y, float z) { _targetX = x, _targetY = y, _targetZ = z; }
    void SetSpace(Space s) { _space = s; }

private:
    void Update() override;
    engine::Ref<engine::Transform> _target;
    Space _space = Space::World;
    float _targetX = 0, _targetY = 0, _targetZ = 0;
};

// The target's camera offset grows from its initial value up to `_maxOffsetMultiplier` times it
// as a value goes from the minimum to the maximum of its range.
class CameraTargetDynamic final : public CameraTargetModifier {
    QUORVEL_REFLECTED
public:
    CameraTargetDynamic() = default;
    void UpdateOffset(float dependentValue);
    void SetDependantRange(float min, float max);

private:
    void Awake() override;
    float _maxOffsetMultiplier = 100.0f;
    float _dependantValueMin = 1.0f;
    float _dependantValueMax = 100.0f;
    engine::Vector2 _initOffset;
};

// Turns the target about an axis of its own at a steady speed while `rotating`.
class CameraTargetRotating final : public CameraTargetModifier {
    QUORVEL_REFLECTED
public:
    CameraTargetRotating() = default;
    bool rotating() const { return _rotating; }
    void SetRotating(bool on) { _rotating = on; }
    void SetRotation(const engine::Vector3& axis, float degreesPerSecond) {
        _axis = axis, _rotationSpeed = degreesPerSecond;
    }

private:
    void Update() override;
    engine::Vector3 _axis{0, 1, 0};
    float _rotationSpeed = 0;
    bool _rotating = true;
};

} // namespace quorvel::Runtime::Cameras
