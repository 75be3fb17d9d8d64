// Sits on a virtual camera and, while enabled, points it at each virtual-camera target that is
// announced: follow and look-at object, and the target's follow offset when it gives one.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace engine {
class VirtualCamera;
}

namespace quorvel::Runtime::Cameras {

class VirtualCameraTarget;

class VirtualCameraController final : public engine::Behaviour {
    QUORVEL_REFLECTED
public:
    VirtualCameraController() = default;
    engine::VirtualCamera* VirtualCamera() const { return _virtualCamera.Get(); }
    void ChangeTarget(VirtualCameraTarget* target);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    engine::Ref<engine::VirtualCamera> _virtualCamera;
};

} // namespace quorvel::Runtime::Cameras
