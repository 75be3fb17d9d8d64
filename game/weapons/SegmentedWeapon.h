// A flail: a chain of jointed links below the handle. Each link gets the chain's solver settings
// and joint drive, and hits like the blade.
#pragma once

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/JointDriveConfig.h"
#include "game/weapons/WeaponInstance.h"

#include <vector>

namespace Game::Characters {

class SegmentedWeapon : public WeaponInstance {
public:
    struct Segment {
        engine::Ref<engine::Rigidbody> rigidbody;
        engine::Ref<engine::ConfigurableJoint> joint;
    };
    const std::vector<Segment>& Segments() const { return _segments; }

protected:
    void OnCreate() override;

private:
    QUORVEL_REFLECTED
    JointDriveConfig _driveConfig;
    std::vector<Segment> _segments;
    int _solverIterations = 6;
    int _velocitySolverIterations = 1;
    float _maxAngularSpeed = 7;
};

} // namespace Game::Characters
