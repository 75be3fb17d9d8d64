// A camera placement that drives the engine camera: it follows one object at an offset, turns to
// look at another, both with damping, and sets the field of view. Several may be live; the one
// with the highest priority (the latest enabled among equals) drives the camera, so a room view
// and a level view can hand over by enabling one of them. Updates after every LateUpdate of the
// frame, so targets moved there are followed in the same frame.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

class Camera;
class Transform;

class VirtualCamera final : public Behaviour {
    QUORVEL_REFLECTED
public:
    VirtualCamera() = default;

    // The live virtual camera that drives the engine camera, or null.
    static VirtualCamera* Active();

    Transform* Follow() const { return _follow.Get(); }
    void SetFollow(Transform* t) { _follow = t; }
    Transform* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(Transform* t) { _lookAt = t; }
    // World-space offset from the follow object to the camera.
    Vector3 FollowOffset() const { return _followOffset; }
    void SetFollowOffset(const Vector3& offset);
    // Seconds to settle on the follow point (critically damped; 0 snaps).
    float Damping() const { return _damping; }
    void SetDamping(float seconds);
    // Seconds for the aim to close most of its gap (0 snaps).
    float LookAtDamping() const { return _lookAtDamping; }
    void SetLookAtDamping(float seconds);
    // Vertical, degrees; 1 to 179.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    int Priority() const { return _priority; }
    void SetPriority(int p) { _priority = p; }
    // The camera it drives; the main camera when unset.
    Camera* TargetCamera() const;
    void SetTargetCamera(Camera* c);

    // Jumps to the follow point and aim at once, forgetting the damping's motion.
    void SnapToTargets();
    // One step of following and aiming by `deltaTime` (the engine calls it every frame).
    void Step(float deltaTime);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterDeserialize() override;
    void Place(float deltaTime, bool snap);
    void Drive();

    Ref<Transform> _follow;
    Ref<Transform> _lookAt;
    Vector3 _followOffset{0, 2, -10};
    float _damping = 0.3f;
    float _lookAtDamping = 0.1f;
    float _fieldOfView = 60.0f;
    int _priority = 10;
    Ref<Camera> _camera;

    Vector3 _velocity;
    bool _snapNext = true; // the first step after enabling jumps into place
    uint64_t _enabledOrder = 0;
};

} // namespace engine
