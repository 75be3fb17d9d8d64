/*
 * Implements both ends of the virtual camera hand-over: the target raises a static event, and each
 * enabled controller points its camera at the sender. The event keeps no record, so a controller
 * enabled later does not learn of earlier announcements.
 */
#include "cameras/VirtualCameraTarget.h"

#include "cameras/VirtualCameraController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"

namespace quorvel::Runtime::Cameras {

engine::Event<VirtualCameraTarget*>& VirtualCameraTarget::onTargetChange() {
    static engine::Event<VirtualCameraTarget*> event;
    return event;
}

void VirtualCameraTarget::Start() {
    if (_autoselectOnStart) Change();
}

void VirtualCameraTarget::Change() {
    onTargetChange().Invoke(this);
}

void VirtualCameraController::Awake() {
    // A camera assigned beforehand wins; the lookup on the same object is the fallback.
    if (_virtualCamera.Empty()) _virtualCamera = GetComponent<engine::VirtualCamera>();
}

void VirtualCameraController::OnEnable() {
    VirtualCameraTarget::onTargetChange().Add(this, &VirtualCameraController::ChangeTarget);
}

void VirtualCameraController::OnDisable() {
    // Must name the same object and method as OnEnable, so that the subscription does not outlive
    // the enabled state.
    VirtualCameraTarget::onTargetChange().Remove(this, &VirtualCameraController::ChangeTarget);
}

void VirtualCameraController::ChangeTarget(VirtualCameraTarget* target) {
    engine::VirtualCamera* camera = _virtualCamera.Get();
    if (!target || !camera) return;
    camera->SetFollow(&target->transform());
    camera->SetLookAt(&target->transform());
    // Without an enabled value the camera keeps the offset it already has, which may come from the
    // previous target.
    if (target->transposerSettings.enabled) camera->SetFollowOffset(target->transposerSettings.value.offset);
}

} // namespace quorvel::Runtime::Cameras

QUORVEL_TYPE_NAMED(quorvel::Runtime::Cameras::TransposerSettings, "TransposerSettings") {
    type.Field<&quorvel::Runtime::Cameras::TransposerSettings::offset>("offset");
}

QUORVEL_TYPE_NAMED(quorvel::Runtime::Cameras::VirtualCameraTarget, "VirtualCameraTarget") {
    using T = quorvel::Runtime::Cameras::VirtualCameraTarget;
    // Change is exposed by name as well, so it can be triggered without a C++ caller.
    type.Base<engine::Behaviour>()
        .Field<&T::_autoselectOnStart>("_autoselectOnStart")
        .Field<&T::transposerSettings>("transposerSettings")
        .Method<&T::Change>("Change");
}

QUORVEL_TYPE_NAMED(quorvel::Runtime::Cameras::VirtualCameraController, "VirtualCameraController") {
    type.Base<engine::Behaviour>().Field<&quorvel::Runtime::Cameras::VirtualCameraController::_virtualCamera>(
        "_virtualCamera");
}
