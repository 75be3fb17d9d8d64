/*
 * Ties one physical joint to one animated bone: RefreshTarget feeds the bone's rotation to the
 * joint, the two drive methods weaken or restore it, and Detach cuts it loose. With no joint they
 * do nothing.
 */
#include "game/characters/BodyPart.h"

#include "engine/core/GameObject.h"
#include "foundation/extensions/physics/ConfigurableJointExt.h"

namespace Game::Characters {

// initialRotation is the reference RefreshTarget passes along with each target, so the part has to
// be built while the joint is in its starting pose.
BodyPart::BodyPart(engine::Transform& animated, engine::ConfigurableJoint& joint, engine::HumanBodyBones bone)
    : type(bone), physicsJoint(joint), animatedTransform(animated),
      defaultAngularDrive(joint.AngularXDrive()),
      rigidbody(joint.gameObject().GetComponent<engine::Rigidbody>()),
      initialRotation(joint.transform().LocalRotation()) {}

void BodyPart::RefreshTarget() const {
    engine::ConfigurableJoint* joint = physicsJoint.Get();
    engine::Transform* animated = animatedTransform.Get();
    if (!joint || !animated) return;
    quorvel::Extensions::ConfigurableJointExt::SetTargetRotationLocal(*joint, animated->LocalRotation(),
                                                                      initialRotation);
}

void BodyPart::Detach() {
    engine::ConfigurableJoint* joint = physicsJoint.Get();
    if (!joint) return;
    joint->transform().SetParent(nullptr, true);
    // Leaving the hierarchy is not enough, since the joint would still hold the bone to the body
    // physically.
    engine::Object::Destroy(joint);
}

void BodyPart::DisableAngularDrive() const {
    if (engine::ConfigurableJoint* joint = physicsJoint.Get()) {
        joint->SetAngularXDrive(JointDriveConfig::ZERO);
        joint->SetAngularYZDrive(JointDriveConfig::ZERO);
    }
}

void BodyPart::ResetAngularDrive() const {
    if (engine::ConfigurableJoint* joint = physicsJoint.Get()) {
        joint->SetAngularXDrive(defaultAngularDrive);
        joint->SetAngularYZDrive(defaultAngularDrive);
    }
}

} // namespace Game::Characters
