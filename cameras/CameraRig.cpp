/*
 * Moves a pivot toward the current camera target and keeps the game camera at an offset from it.
 * CameraTarget::onChange brings a new target to ChangeTarget, which either snaps the rig or leaves
 * the approach to Tick; one of the three update callbacks runs Tick, depending on _updateType. A
 * camera that is not a direct child of the pivot is steered through a stored local pose, which has
 * to be captured before the pivot moves and reapplied afterwards. A shake runs as a routine beside
 * Tick and takes over the camera's local position while _shaking is set. The static accessors read
 * one shared record, which the rig that woke last fills.
 */
#include "cameras/CameraRig.h"

#include "cameras/CameraTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace quorvel::Runtime::Cameras {
namespace {

struct Statics {
    engine::Ref<engine::Camera> camera, uiCamera;
    engine::Ref<CameraRig> current;
};
Statics& Shared() {
    static Statics s;
    return s;
}

// Z is 0, so the camera lies in the pivot's own XY plane. An offset of (3, 4) puts it 5 units away
// at unit scale, and the pivot's rotation alone decides in which direction.
engine::Vector3 LocalOffset(const CameraRig::Settings& s) {
    return {s.offset.x, s.offset.y, 0};
}

} // namespace

engine::Camera* CameraRig::camera() {
    // The live rig is asked first, so a camera swapped after Awake is seen at once; the shared one
    // serves when no rig is current.
    if (CameraRig* rig = current()) return rig->GameCamera();
    return Shared().camera.Get();
}
engine::Camera* CameraRig::uiCamera() {
    return Shared().uiCamera.Get();
}
CameraRig* CameraRig::current() {
    return Shared().current.Get();
}

CameraTarget* CameraRig::Target() const {
    return _target.Get();
}

engine::Camera* CameraRig::GameCamera() const {
    if (engine::Camera* own = _camera.Get()) return own;
    return engine::Camera::Main();
}

bool CameraRig::Borrowed(const engine::Camera& cam) const {
    // The test is on the direct parent, so even a camera assigned to _camera counts as borrowed
    // when it hangs anywhere else.
    return cam.transform().Parent() != &transform();
}

engine::Vector3 CameraRig::CameraLocalPosition(engine::Camera& cam) const {
    // The stored value is used because a borrowed camera lags in world space between a pivot move
    // and the next CarryCamera; converting its transform back would turn that lag into an offset.
    return Borrowed(cam) ? _borrowedLocalPosition : cam.transform().LocalPosition();
}

void CameraRig::SetCameraLocalPosition(engine::Camera& cam, const engine::Vector3& local) {
    if (!Borrowed(cam)) return cam.transform().SetLocalPosition(local);
    _borrowedLocalPosition = local;
    cam.transform().SetPosition(transform().TransformPoint(local));
}

void CameraRig::CameraLookAt(engine::Camera& cam, const engine::Vector3& world) {
    cam.transform().LookAt(world);
    // Inverse(pivot) * camera gives the rotation in the pivot's frame. CarryCamera multiplies the
    // pivot's rotation back in front, so both sides must keep this order.
    if (Borrowed(cam)) _borrowedLocalRotation = transform().Rotation().Inverse() * cam.transform().Rotation();
}

void CameraRig::CarryCamera(engine::Camera& cam) {
    if (!Borrowed(cam)) return;
    if (_borrowed.Get() != &cam) {
        // First borrowed (or another main camera now): it starts from where it is.
        _borrowed = &cam;
        _borrowedLocalPosition = transform().InverseTransformPoint(cam.transform().Position());
        _borrowedLocalRotation = transform().Rotation().Inverse() * cam.transform().Rotation();
        // Nothing is moved on the first call; later calls have a pose to apply.
        return;
    }
    cam.transform().SetPosition(transform().TransformPoint(_borrowedLocalPosition));
    cam.transform().SetRotation(transform().Rotation() * _borrowedLocalRotation);
}

void CameraRig::SetGameCamera(engine::Camera* c) {
    _camera = c;
    // A rig that is no longer current must not replace the camera published by the newer one.
    if (current() == this) Shared().camera = c;
}

void CameraRig::SetPositionSmoothTime(float seconds) {
    if (!std::isfinite(seconds)) {
        engine::Log::Error("CameraRig: the smoothing time must be a finite number", this);
        return;
    }
    _lerpSettings.positionSmoothTime = engine::Mathf::Max(0.0f, seconds);
}

void CameraRig::Awake() {
    Shared().current = this;
    // Defaults go in before ChangeTarget, which returns early on a null target and would otherwise
    // leave _settings unset from them.
    _settings = _defaultSettings;
    ChangeTarget(_target.Get());
    Shared().camera = GameCamera();
    Shared().uiCamera = _uiCamera;
}

void CameraRig::OnEnable() {
    CameraTarget::onChange().Add(this, &CameraRig::OnTargetChange);
}

void CameraRig::OnDisable() {
    CameraTarget::onChange().Remove(this, &CameraRig::OnTargetChange);
    // Its routines stop with it: a shake cut short must not hold the camera when it is back.
    _shaking = false;
    _shake = {};
}

void CameraRig::OnDestroy() {
    // If another rig has woken since, the shared record belongs to it and has to survive this
    // one's end.
    if (current() == this) Shared() = Statics{};
}

void CameraRig::OnTargetChange(CameraTarget* target) {
    ChangeTarget(target);
}

void CameraRig::ChangeTarget(CameraTarget* t) {
    // A null announcement is ignored and the rig keeps its previous target.
    if (!t) return;
    _target = t;
    if (t->OverridesCameraSettings()) SetSettings(t->settings);
    if (t->ImmediateAlignment()) {
        AlignWithTargetImmidiate();
        return;
    }
    SetSettings(_defaultSettings);
}

void CameraRig::SetSettings(const Settings& s) {
    _settings = s;
    // With alignment on, the goal rotation depends on the target's transform, so it is left for
    // Tick to compute.
    if (!s.alignWithTargetRotation) _targetedRotation = engine::Quaternion::Euler(s.rotation);
}

void CameraRig::AlignWithTargetImmidiate() {
    CameraTarget* t = _target.Get();
    if (!t) return;
    engine::Transform& self = transform();
    engine::Camera* cam = GameCamera();
    // Carrying first records a newly borrowed camera's pose against the old pivot. Done after the
    // move, the jump itself would end up in the stored offset.
    if (cam) CarryCamera(*cam);
    self.SetPosition(t->transform().Position());
    // SmoothDamp carries this velocity from tick to tick; left over from before the jump, it would
    // push the pivot off the target again.
    _movementVelocity = engine::Vector3();
    if (t->OverridesCameraSettings()) {
        const Settings& s = t->settings;
        self.SetRotation(s.alignWithTargetRotation ? t->transform().Rotation()
                                                   : engine::Quaternion::Euler(s.rotation));
        if (cam) {
            SetCameraLocalPosition(*cam, LocalOffset(s));
            // Aiming comes last, since it needs the pivot and the camera in their final places.
            CameraLookAt(*cam, self.Position());
            cam->SetFieldOfView(s.fov);
        }
    }
    if (cam) CarryCamera(*cam);
}

void CameraRig::Update() {
    if (_updateType == UpdateType::Update) Tick(engine::Time::DeltaTime());
}
void CameraRig::LateUpdate() {
    if (_updateType == UpdateType::LateUpdate) Tick(engine::Time::DeltaTime());
}
void CameraRig::FixedUpdate() {
    // The physics step passes its fixed delta, so smoothing matches the interval at which this
    // callback runs.
    if (_updateType == UpdateType::FixedUpdate) Tick(engine::Time::FixedDeltaTime());
}

void CameraRig::Tick(float dt) {
    engine::Camera* cam = GameCamera();
    CameraTarget* t = _target.Get();
    if (!cam || !t) return;
    CarryCamera(*cam);
    // Only a target that overrides the camera settings brings its own; any other leaves the
    // rig's defaults in force (its settings are not meant to be read, their field of view is 0).
    _settings = t->OverridesCameraSettings() ? t->settings : _defaultSettings;
    engine::Transform& self = transform();
    const engine::Transform& goal = t->transform();
    if (_updatePosition) {
        // Aimed before the pivot moves; the camera then keeps that relative rotation and is
        // carried along with the pivot.
        CameraLookAt(*cam, self.Position());
        _targetedCameraLocalPos = LocalOffset(_settings);
        // INFINITY leaves the speed uncapped, so the smoothing time alone governs how fast the
        // pivot closes in.
        self.SetPosition(engine::Vector3::SmoothDamp(self.Position(), goal.Position(), _movementVelocity,
                                                     _lerpSettings.positionSmoothTime, INFINITY, dt));
        _targetedRotation = _settings.alignWithTargetRotation ? goal.Rotation()
                                                              : engine::Quaternion::Euler(_settings.rotation);
        self.SetRotation(
            engine::Quaternion::Slerp(self.Rotation(), _targetedRotation,
                                      engine::Mathf::Clamp01(_lerpSettings.rotationLerpSpeed * dt)));
    } else {
        // The pivot stays put and just the camera turns. _targetedCameraLocalPos is not refreshed
        // here, so the step below still heads for its last value.
        CameraLookAt(*cam, goal.Position());
    }
    // A running shake owns the camera's place until it ends.
    if (!_shaking) {
        const float k = engine::Mathf::Clamp01(_lerpSettings.localPositionLerpSpeed * dt);
        SetCameraLocalPosition(
            *cam, engine::Vector3::LerpUnclamped(CameraLocalPosition(*cam), _targetedCameraLocalPos, k));
    }
    // The pivot has moved by now, so a borrowed camera needs its stored pose applied again, during
    // a shake as well.
    CarryCamera(*cam);
    cam->SetFieldOfView(engine::Mathf::Lerp(cam->FieldOfView(), _settings.fov,
                                            engine::Mathf::Clamp01(_lerpSettings.fovLerpSpeed * dt)));
}

void CameraRig::ShakeBy(float amplitude) {
    Shake(_shakeTime, amplitude);
}

void CameraRig::Shake(float seconds, float amplitude) {
    if (!std::isfinite(seconds) || !std::isfinite(amplitude)) {
        engine::Log::Error("CameraRig: a shake needs a finite time and amplitude", this);
        return;
    }
    // The old routine has to stop first; if it ran on, its ending would clear _shaking and _shake
    // under the new shake.
    StopRoutine(_shake);
    _shake = StartRoutine(ShakeRoutine(seconds, amplitude));
}

engine::Routine CameraRig::ShakeRoutine(float seconds, float amplitude) {
    _shaking = true;
    float elapsed = 0;
    // The time is checked after each frame: 0.5 s at 0.25 s a frame displaces the camera twice and
    // then ends. With zero or less the body never runs.
    while (elapsed < seconds) {
        if (engine::Camera* cam = GameCamera())
            SetCameraLocalPosition(*cam, LocalOffset(_settings) + _random.InsideUnitSphere() * amplitude);
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
    }
    _shaking = false;
    _shake = {};
    SetSettings(_settings);
}

} // namespace quorvel::Runtime::Cameras

// The numbers must match the enumerators in the header.
QUORVEL_ENUM(quorvel::Runtime::Cameras::UpdateType, {{"Update", 0}, {"LateUpdate", 1}, {"FixedUpdate", 2}});

QUORVEL_TYPE_NAMED(quorvel::Runtime::Cameras::CameraRig::Settings, "CameraSettings") {
    using S = quorvel::Runtime::Cameras::CameraRig::Settings;
    type.Field<&S::offset>("offset")
        .Field<&S::alignWithTargetRotation>("alignWithTargetRotation")
        .Field<&S::rotation>("rotation")
        .Field<&S::fov>("fov");
}

QUORVEL_TYPE_NAMED(quorvel::Runtime::Cameras::CameraRig::InterpolationSettings, "InterpolationSettings") {
    using S = quorvel::Runtime::Cameras::CameraRig::InterpolationSettings;
    type.Field<&S::positionSmoothTime>("positionSmoothTime")
        .Field<&S::localPositionLerpSpeed>("localPositionLerpSpeed")
        .Field<&S::rotationLerpSpeed>("rotationLerpSpeed")
        .Field<&S::fovLerpSpeed>("fovLerpSpeed");
}

QUORVEL_TYPE_NAMED(quorvel::Runtime::Cameras::CameraSystemObjectBase, "CameraSystemObjectBase") {
    type.Base<engine::Behaviour>();
}

QUORVEL_TYPE_NAMED(quorvel::Runtime::Cameras::CameraRig, "CameraRig") {
    using R = quorvel::Runtime::Cameras::CameraRig;
    // The strings are the exposed names and are separate from the members' own: _target appears as
    // "target". Working state such as _settings, _shaking and the velocity is not listed.
    type.Base<quorvel::Runtime::Cameras::CameraSystemObjectBase>()
        .Field<&R::_target>("target")
        .Field<&R::_camera>("_camera")
        .Field<&R::_uiCamera>("_uiCamera")
        .Field<&R::_updateType>("_updateType")
        .Field<&R::_lerpSettings>("_lerpSettings")
        .Field<&R::_updatePosition>("_updatePosition")
        .Field<&R::_defaultSettings>("_defaultSettings")
        .Field<&R::_shakeTime>("_shakeTime")
        .Method<&R::AlignWithTargetImmidiate>("AlignWithTargetImmidiate")
        .Method<&R::ShakeBy>("ShakeBy");
}
