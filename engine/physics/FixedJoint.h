// Welds a body to its connected body (or to the world) in the pose they have when it is built.
#pragma once

#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint final : public Joint {
    QUORVEL_REFLECTED
public:
    FixedJoint() = default;
};

} // namespace engine
