/*
 * Announces a target through one static event that all targets share, and lets its field of view
 * be changed and put back.
 */
#include "cameras/CameraTarget.h"

#include "engine/core/Log.h"

#include <cmath>

namespace quorvel::Runtime::Cameras {

engine::Event<CameraTarget*>& CameraTarget::onChange() {
    static engine::Event<CameraTarget*> event;
    return event;
}

void CameraTarget::Awake() {
    // Taken once, so ResetFov undoes any number of ChangeFov calls.
    _initialFov = settings.fov;
}

void CameraTarget::Start() {
    if (_autoselectOnStart) ChangeTarget(true);
}

void CameraTarget::ChangeTarget(bool immediate) {
    // Set before the event fires, because the rig's handler reads this flag to choose between a
    // jump and a glide.
    _immediateAlignment = immediate;
    onChange().Invoke(this);
}

void CameraTarget::ChangeFov(float fov) {
    if (!std::isfinite(fov)) {
        engine::Log::Error("CameraTarget: the field of view must be a finite number", this);
        return;
    }
    // The rig reads this value only while the target overrides the camera settings.
    settings.fov = fov;
}

void CameraTarget::ResetFov() {
    settings.fov = _initialFov;
}

} // namespace quorvel::Runtime::Cameras

QUORVEL_TYPE_NAMED(quorvel::Runtime::Cameras::CameraTarget, "CameraTarget") {
    using T = quorvel::Runtime::Cameras::CameraTarget;
    type.Base<quorvel::Runtime::Cameras::CameraSystemObjectBase>()
        .Field<&T::_overrideCameraSettings>("m_overrideCameraSettings")
        .Field<&T::settings>("settings")
        .Field<&T::_autoselectOnStart>("_autoselectOnStart")
        .Field<&T::_immediateAlignment>("immediateAlignment")
        .Method<&T::ResetFov>("ResetFov")
        .Method<&T::ChangeFov>("ChangeFov")
        .Method<&T::ChangeTarget>("ChangeTarget");
}
