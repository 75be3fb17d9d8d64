// Common base of the camera rig and its targets.
#pragma once

#include "engine/core/Behaviour.h"

namespace quorvel::Runtime::Cameras {

class CameraSystemObjectBase : public engine::Behaviour {
protected:
    CameraSystemObjectBase() = default;
};

} // namespace quorvel::Runtime::Cameras
