// One driven bone of an active ragdoll: the physical joint, the animated bone it imitates, and
// the drive it had when the ragdoll was built, so death can switch it limp and revival back.
#pragma once

#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/JointDriveConfig.h"

namespace Game::Characters {

class BodyPart {
public:
    BodyPart(engine::Transform& animated, engine::ConfigurableJoint& joint, engine::HumanBodyBones bone);

    engine::HumanBodyBones type;
    engine::Ref<engine::ConfigurableJoint> physicsJoint;
    engine::Ref<engine::Transform> animatedTransform;
    JointDriveConfig defaultAngularDrive;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Quaternion initialRotation;

    // Turns the joint's target towards the animated bone's local rotation.
    void RefreshTarget() const;
    // The bone and everything below it leave the body: its node goes to the scene root and its
    // joint is destroyed.
    void Detach();
    void DisableAngularDrive() const;
    void ResetAngularDrive() const;
};

} // namespace Game::Characters
