/*
 * Keeps a registry of the enabled virtual cameras and steps them on the engine's camera update. In
 * a step, Place moves the virtual camera's own transform toward its targets, then Drive copies the
 * result to the real camera, but only for the one that Active picks. The others keep moving too,
 * so a handover finds them already following.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The order counter only grows, so a camera enabled again ranks as the latest.
struct Live {
    uint64_t engineId = 0;
    std::vector<VirtualCamera*> cameras;
    uint64_t order = 0;
};

// Walks the live cameras once per frame, after LateUpdate and before drawing.
void StepAll();

// Starts afresh and hooks onCameraUpdate the first time it is called under a given engine, so
// cameras of an earlier engine are dropped. It uses the current engine, which is why Active and
// OnDisable check Engine::Exists first.
Live& Registry() {
    static Live live;
    Engine& engine = Engine::Current();
    if (live.engineId != engine.Id()) {
        live = Live{};
        live.engineId = engine.Id();
        live.cameras.reserve(8);
        engine.onCameraUpdate.Add([] { StepAll(); });
    }
    return live;
}

void StepAll() {
    Live& live = Registry();
    const float dt = Time::DeltaTime();
    // A step touches only transforms and the camera: nothing in it can enable or disable cameras.
    for (size_t i = 0; i < live.cameras.size(); ++i)
        live.cameras[i]->Step(dt);
}

} // namespace

// Priorities 10, 20 and 20, enabled in that order, pick the third.
VirtualCamera* VirtualCamera::Active() {
    if (!Engine::Exists()) return nullptr;
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : Registry().cameras)
        if (!best || c->_priority > best->_priority ||
            (c->_priority == best->_priority && c->_enabledOrder > best->_enabledOrder))
            best = c;
    return best;
}

void VirtualCamera::OnEnable() {
    Live& live = Registry();
    live.cameras.push_back(this);
    _enabledOrder = ++live.order;
    // Without the snap and the cleared velocity, a camera enabled again would glide in from where
    // it was left.
    _snapNext = true;
    _velocity = Vector3();
}

void VirtualCamera::OnDisable() {
    if (!Engine::Exists()) return;
    auto& cameras = Registry().cameras;
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

// Content gives any numbers: keep them in range.
void VirtualCamera::OnAfterDeserialize() {
    // Non-finite values fall back to the defaults. Finite ones are clamped: a damping of -1
    // becomes 0, which snaps, and a field of view of 200 becomes 179.
    if (!_followOffset.IsFinite()) _followOffset = Vector3(0, 2, -10);
    _damping = std::isfinite(_damping) ? Mathf::Max(0.0f, _damping) : 0.3f;
    _lookAtDamping = std::isfinite(_lookAtDamping) ? Mathf::Max(0.0f, _lookAtDamping) : 0.1f;
    _fieldOfView = std::isfinite(_fieldOfView) ? Mathf::Clamp(_fieldOfView, 1.0f, 179.0f) : 60.0f;
}

// Unlike loaded content, a non-finite value here is logged and the old one stays; the other
// setters do the same.
void VirtualCamera::SetFollowOffset(const Vector3& offset) {
    if (!offset.IsFinite()) {
        Log::Error("VirtualCamera: the follow offset must be finite", this);
        return;
    }
    _followOffset = offset;
}

void VirtualCamera::SetDamping(float seconds) {
    if (!std::isfinite(seconds)) {
        Log::Error("VirtualCamera: the damping must be a finite number", this);
        return;
    }
    _damping = Mathf::Max(0.0f, seconds);
}

void VirtualCamera::SetLookAtDamping(float seconds) {
    if (!std::isfinite(seconds)) {
        Log::Error("VirtualCamera: the look-at damping must be a finite number", this);
        return;
    }
    _lookAtDamping = Mathf::Max(0.0f, seconds);
}

void VirtualCamera::SetFieldOfView(float degrees) {
    if (!std::isfinite(degrees)) {
        Log::Error("VirtualCamera: the field of view must be a finite number", this);
        return;
    }
    _fieldOfView = Mathf::Clamp(degrees, 1.0f, 179.0f);
}

// The result can still be null when there is no main camera, so Drive checks it.
Camera* VirtualCamera::TargetCamera() const {
    if (Camera* c = _camera.Get()) return c;
    return Camera::Main();
}

void VirtualCamera::SetTargetCamera(Camera* c) {
    _camera = c;
}

void VirtualCamera::SnapToTargets() {
    Place(0.0f, true);
    if (Active() == this) Drive();
}

void VirtualCamera::Step(float deltaTime) {
    Place(deltaTime, _snapNext);
    _snapNext = false;
    if (Active() == this) Drive();
}

// Position comes first because the aim is taken from the new position. A missing follow or look-at
// target leaves that half of the pose unchanged.
void VirtualCamera::Place(float dt, bool snap) {
    Transform& self = transform();
    Vector3 position = self.Position();
    if (Transform* follow = _follow.Get()) {
        const Vector3 goal = follow->Position() + _followOffset;
        if (snap || _damping <= 0.0f) {
            position = goal;
            _velocity = Vector3();
        } else if (dt > 0.0f) {
            // Carries _velocity from frame to frame. A dt of 0 skips this and holds both position
            // and velocity.
            position = Vector3::SmoothDamp(position, goal, _velocity, _damping, INFINITY, dt);
        }
    }
    Quaternion rotation = self.Rotation();
    if (Transform* lookAt = _lookAt.Get()) {
        const Vector3 to = lookAt->Position() - position;
        // Standing on the target, there is nothing to aim at: keep the last aim.
        if (to.SqrMagnitude() > 1e-10f) {
            const Quaternion aim = Quaternion::LookRotation(to);
            // The exponential makes the turn independent of frame rate: with damping 0.1, one step
            // of 0.1 s closes 1 - 1/e, about 63% of the gap, and two steps of 0.05 s close the
            // same share.
            if (snap || _lookAtDamping <= 0.0f)
                rotation = aim;
            else if (dt > 0.0f)
                rotation = Quaternion::Slerp(rotation, aim, 1.0f - std::exp(-dt / _lookAtDamping));
        }
    }
    self.SetPositionAndRotation(position, rotation);
}

void VirtualCamera::Drive() {
    Camera* camera = TargetCamera();
    if (!camera) return;
    Transform& target = camera->transform();
    // When both sit on the same object, Place has already moved it.
    if (&target != &transform())
        target.SetPositionAndRotation(transform().Position(), transform().Rotation());
    camera->SetFieldOfView(_fieldOfView);
}

} // namespace engine

// Only settings are registered; velocity, snap flag and enabling order are run-time state that
// OnEnable sets.
QUORVEL_TYPE_NAMED(engine::VirtualCamera, "VirtualCamera") {
    type.Base<engine::Behaviour>()
        .Field<&engine::VirtualCamera::_follow>("_follow")
        .Field<&engine::VirtualCamera::_lookAt>("_lookAt")
        .Field<&engine::VirtualCamera::_followOffset>("_followOffset")
        .Field<&engine::VirtualCamera::_damping>("_damping")
        .Field<&engine::VirtualCamera::_lookAtDamping>("_lookAtDamping")
        .Field<&engine::VirtualCamera::_fieldOfView>("_fieldOfView")
        .Field<&engine::VirtualCamera::_priority>("_priority")
        .Field<&engine::VirtualCamera::_camera>("_camera");
}
