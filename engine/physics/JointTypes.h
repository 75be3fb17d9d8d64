// Value types that configure joints: drives, soft limits and per-axis motion.
#pragma once

#include <limits>

namespace engine {

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };

// XYAndZ: the angular X drive turns about the joint's axis, the YZ drive about the other two.
// Slerp: the slerp drive works on all three.
enum class RotationDriveMode { XYAndZ = 0, Slerp = 1 };

// A spring-damper pulling towards a target; the spring's torque (or force) is capped at
// maximumForce.
struct JointDrive {
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = std::numeric_limits<float>::max();
};

// A limit in metres (linear) or degrees (angular).
struct SoftJointLimit {
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
};

} // namespace engine
