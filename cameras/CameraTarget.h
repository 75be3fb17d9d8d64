// Something the camera rig can look at: announcing it (ChangeTarget) hands it to the enabled rig,
// optionally with camera settings of its own and an immediate jump.
#pragma once

#include "cameras/CameraRig.h"
#include "engine/core/Event.h"

namespace quorvel::Runtime::Cameras {

class CameraTarget final : public CameraSystemObjectBase {
    QUORVEL_REFLECTED
public:
    CameraTarget() = default;

    // Raised with the target when it asks to be followed.
    static engine::Event<CameraTarget*>& onChange();

    bool OverridesCameraSettings() const { return _overrideCameraSettings; }
    void SetOverrideCameraSettings(bool on) { _overrideCameraSettings = on; }
    CameraRig::Settings settings;
    bool ImmediateAlignment() const { return _immediateAlignment; }
    bool AutoselectOnStart() const { return _autoselectOnStart; }
    void SetAutoselectOnStart(bool on) { _autoselectOnStart = on; }

    void ChangeTarget(bool immediate);
    void ChangeFov(float fov);
    // Back to the field of view the target had when it was created.
    void ResetFov();

private:
    void Awake() override;
    void Start() override;

    bool _overrideCameraSettings = false;
    bool _autoselectOnStart = false;
    bool _immediateAlignment = false;
    float _initialFov = 60.0f;
};

} // namespace quorvel::Runtime::Cameras
