// The three numbers of a joint drive the ragdoll keeps per bone, to switch a body limp and back.
#pragma once

#include "engine/physics/JointTypes.h"

namespace Game::Characters {

struct JointDriveConfig {
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = 0;

    static const JointDriveConfig ZERO;

    JointDriveConfig() = default;
    JointDriveConfig(float spring, float damper, float maxForce)
        : positionSpring(spring), positionDamper(damper), maximumForce(maxForce) {}
    JointDriveConfig(const engine::JointDrive& drive)
        : positionSpring(drive.positionSpring), positionDamper(drive.positionDamper),
          maximumForce(drive.maximumForce) {}
    operator engine::JointDrive() const {
        engine::JointDrive drive;
        drive.positionSpring = positionSpring;
        drive.positionDamper = positionDamper;
        drive.maximumForce = maximumForce;
        return drive;
    }
    JointDriveConfig operator*(float k) const {
        return {positionSpring * k, positionDamper * k, maximumForce * k};
    }
};

inline const JointDriveConfig JointDriveConfig::ZERO{};

} // namespace Game::Characters
