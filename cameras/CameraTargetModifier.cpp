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
    engine::Transform* other = target.Get();
    if (!other) return;
    engine::Transform& self = transform();
    const bool local = m_space == Space::Self;
    const Vector3 own = local ? self.LocalPosition() : self.Position();
    const Vector3 to = local ? other->LocalPosition() : other->Position();
    const Vector3 next(Mathf::Lerp(own.x, to.x, m_targetX), Mathf::Lerp(own.y, to.y, m_targetY),
                       Mathf::Lerp(own.z, to.z, m_targetZ));
    if (local)
        self.SetLocalPosition(next);
    else
        self.SetPosition(next);
}

void CameraTargetDynamic::Awake() {
    CameraTargetModifier::Awake();
    if (CameraTarget* t = cameraTarget()) m_initOffset = t->settings.offset;
}

void CameraTargetDynamic::UpdateOffset(float v) {
    CameraTarget* t = cameraTarget();
    if (!t) return;
    // An empty range gives its bound: at or past the minimum means the far end.
    const float k = m_dependantValueMax == m_dependantValueMin
                        ? (v >= m_dependantValueMax ? 1.0f : 0.0f)
                        : Mathf::Clamp01(Mathf::InverseLerp(m_dependantValueMin, m_dependantValueMax, v));
    t->settings.offset = m_initOffset + (m_initOffset * m_maxOffsetMultiplier - m_initOffset) * k;
}

void CameraTargetDynamic::SetDependantRange(float min, float max) {
    m_dependantValueMin = min;
    m_dependantValueMax = max;
}

void CameraTargetRotating::Update() {
    if (!m_rotating) return;
    engine::Transform& self = transform();
    self.SetRotation(self.Rotation() *
                     engine::Quaternion::AngleAxis(m_rotationSpeed * engine::Time::DeltaTime(), m_axis));
}

} // namespace quorvel::Runtime::Cameras

QUORVEL_ENUM(quorvel::Runtime::Cameras::Space, {{"World", 0}, {"Self", 1}});

QUORVEL_TYPE_NAMED(quorvel::Runtime::Cameras::CameraTargetModifier, "CameraTargetModifier") {
    type.Base<engine::Behaviour>();
}

QUORVEL_TYPE_NAMED(quorvel::Runtime::Cameras::CameraTargetBlend, "CameraTargetBlend") {
    using T = quorvel::Runtime::Cameras::CameraTargetBlend;
    type.Base<quorvel::Runtime::Cameras::CameraTargetModifier>()
        .Field<&T::target>("target")
        .Field<&T::m_space>("m_space")
        .Field<&T::m_targetX>("m_targetX")
        .Field<&T::m_targetY>("m_targetY")
        .Field<&T::m_targetZ>("m_targetZ");
}

QUORVEL_TYPE_NAMED(quorvel::Runtime::Cameras::CameraTargetDynamic, "CameraTargetDynamic") {
    using T = quorvel::Runtime::Cameras::CameraTargetDynamic;
    type.Base<quorvel::Runtime::Cameras::CameraTargetModifier>()
        .Field<&T::m_maxOffsetMultiplier>("m_maxOffsetMultiplier")
        .Field<&T::m_dependantValueMin>("m_dependantValueMin")
        .Field<&T::m_dependantValueMax>("m_dependantValueMax")
        .Method<&T::UpdateOffset>("UpdateOffset");
}

QUORVEL_TYPE_NAMED(quorvel::Runtime::Cameras::CameraTargetRotating, "CameraTargetRotating") {
    using T = quorvel::Runtime::Cameras::CameraTargetRotating;
    type.Base<quorvel::Runtime::Cameras::CameraTargetModifier>()
        .Field<&T::m_axis>("m_axis")
        .Field<&T::m_rotationSpeed>("m_rotationSpeed")
        .Field<&T::m_rotating>("m_rotating");
}
