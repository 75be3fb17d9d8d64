// Driving configurable joints towards a rotation given in the bone's own terms (the active
// ragdoll follows its animated twin with it), and the joint set-up every ragdoll bone shares.
#pragma once

#include "engine/math/Quaternion.h"

namespace engine {
class ConfigurableJoint;
}

namespace quorvel::Extensions {

class ConfigurableJointExt {
public:
    // For joints configured in local space: the joint's target rotation that brings the body to
    // `targetLocalRotation`, given its local rotation when the joint was made. On a world-space
    // joint it logs an error and goes on.
    static void SetTargetRotationLocal(engine::ConfigurableJoint& joint,
                                       const engine::Quaternion& targetLocalRotation,
                                       const engine::Quaternion& startLocalRotation);
    // The world-space twin; on a local-space joint it logs an error and goes on.
    static void SetTargetRotation(engine::ConfigurableJoint& joint,
                                  const engine::Quaternion& targetWorldRotation,
                                  const engine::Quaternion& startWorldRotation);
    // Linear motion locked, angular motion limited, unbreakable, slerp drive with no force cap
    // (its spring and damper kept).
    static void SetupAsCharacterJoint(engine::ConfigurableJoint& joint);
};

} // namespace quorvel::Extensions
