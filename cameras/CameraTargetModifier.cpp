/*
 * Adjusts a camera target in ways the rig picks up on its next tick. Blending and spinning act on
 * the component's own transform, while the dynamic variant writes the offset in the settings of
 * the CameraTarget found beside it in Awake. Blending and spinning run each frame; the offset
 * changes only when UpdateOffset is called.
 */
#include "cameras/CameraTargetModifier.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace quorvel::Runtime::Cameras {

using engine::Mathf;
using engine::Vector3;

void CameraTargetModifier::Awake() {
    _cameraTarget = GetComponent<CameraTarget>();
}

void CameraTargetBlend::Update() {
    engine::Transform* other = _target.Get();
    if (!other) return;
    engine::Transform& self = transform();
    const bool local = _space == Space::Self;
    const Vector3 own = local ? self.LocalPosition() : self.Position();
    // In Self space both positions are local, each to its own parent, so the result is a blend of
    // local coordinates.
    const Vector3 to = local ? other->LocalPosition() : other->Position();
    // Each factor is the share of the remaining gap closed per Update: from 0 toward a still 10 at
    // 0.25 the axis goes to 2.5, then 4.375.
    const Vector3 next(Mathf::Lerp(own.x, to.x, _targetX), Mathf::Lerp(own.y, to.y, _targetY),
                       Mathf::Lerp(own.z, to.z, _targetZ));
    if (local)
        self.SetLocalPosition(next);
    else
        self.SetPosition(next);
}

void CameraTargetDynamic::Awake() {
    // The base fills in the target that the next line reads, so it must run first.
    CameraTargetModifier::Awake();
    if (CameraTarget* t = cameraTarget()) _initOffset = t->settings.offset;
}

void CameraTargetDynamic::UpdateOffset(float v) {
    CameraTarget* t = cameraTarget();
    if (!t) return;
    // An empty range gives its bound: at or past the minimum means the far end.
    const float k = _dependantValueMax == _dependantValueMin
                        ? (v >= _dependantValueMax ? 1.0f : 0.0f)
                        : Mathf::Clamp01(Mathf::InverseLerp(_dependantValueMin, _dependantValueMax, v));
    // Computed from the initial offset, so repeated calls do not compound. With range 0 to 10,
    // multiplier 3 and initial Y 2, a value of 5 gives k 0.5 and Y 2 + (6 - 2) * 0.5 = 4.
    t->settings.offset = _initOffset + (_initOffset * _maxOffsetMultiplier - _initOffset) * k;
}

void CameraTargetDynamic::SetDependantRange(float min, float max) {
    _dependantValueMin = min;
    _dependantValueMax = max;
}

void CameraTargetRotating::Update() {
    if (!_rotating) return;
    engine::Transform& self = transform();
    // Multiplying on the right applies the turn in the object's own frame, so the axis tilts with
    // it.
    self.SetRotation(self.Rotation() *
                     engine::Quaternion::AngleAxis(_rotationSpeed * engine::Time::DeltaTime(), _axis));
}

} // namespace quorvel::Runtime::Cameras

QUORVEL_ENUM(quorvel::Runtime::Cameras::Space, {{"World", 0}, {"Self", 1}});

QUORVEL_TYPE_NAMED(quorvel::Runtime::Cameras::CameraTargetModifier, "CameraTargetModifier") {
    type.Base<engine::Behaviour>();
}

QUORVEL_TYPE_NAMED(quorvel::Runtime::Cameras::CameraTargetBlend, "CameraTargetBlend") {
    using T = quorvel::Runtime::Cameras::CameraTargetBlend;
    type.Base<quorvel::Runtime::Cameras::CameraTargetModifier>()
        .Field<&T::_target>("target")
        .Field<&T::_space>("m_space")
        .Field<&T::_targetX>("m_targetX")
        .Field<&T::_targetY>("m_targetY")
        .Field<&T::_targetZ>("m_targetZ");
}

QUORVEL_TYPE_NAMED(quorvel::Runtime::Cameras::CameraTargetDynamic, "CameraTargetDynamic") {
    using T = quorvel::Runtime::Cameras::CameraTargetDynamic;
    type.Base<quorvel::Runtime::Cameras::CameraTargetModifier>()
        .Field<&T::_maxOffsetMultiplier>("m_maxOffsetMultiplier")
        .Field<&T::_dependantValueMin>("m_dependantValueMin")
        .Field<&T::_dependantValueMax>("m_dependantValueMax")
        .Method<&T::UpdateOffset>("UpdateOffset");
}

QUORVEL_TYPE_NAMED(quorvel::Runtime::Cameras::CameraTargetRotating, "CameraTargetRotating") {
    using T = quorvel::Runtime::Cameras::CameraTargetRotating;
    type.Base<quorvel::Runtime::Cameras::CameraTargetModifier>()
        .Field<&T::_axis>("m_axis")
        .Field<&T::_rotationSpeed>("m_rotationSpeed")
        .Field<&T::_rotating>("m_rotating");
}
