/*
 * Converts a wanted body rotation into the target rotation of a configurable joint, and sets a
 * joint up as a ragdoll-style one. The two public setters check which space the joint is
 * configured in and then share one conversion. That conversion needs the body's rotation from when
 * the joint was set up, in the same space as the target, because the joint's target is relative to
 * that start.
 */
#include "foundation/extensions/physics/ConfigurableJointExt.h"

#include "engine/core/Log.h"
#include "engine/physics/ConfigurableJoint.h"

#include <limits>

namespace quorvel::Extensions {

namespace {
enum class Space { Local, World };

void SetTargetRotationInternal(engine::ConfigurableJoint& joint, const engine::Quaternion& target,
                               const engine::Quaternion& start, Space space) {
    using engine::Quaternion;
    using engine::Vector3;
    const Vector3 right = joint.Axis();
    // Builds a right-angled frame from the joint's two axes, even if they are not perpendicular to
    // each other. They must not be parallel, or the cross product is zero and gives no direction.
    const Vector3 forward = Vector3::Cross(joint.Axis(), joint.SecondaryAxis()).Normalized();
    const Vector3 up = Vector3::Cross(forward, right).Normalized();
    const Quaternion worldToJoint = Quaternion::LookRotation(forward, up);
    Quaternion r = Quaternion::Inverse(worldToJoint);
    // Rotations do not commute, so the order differs by space: the world form has start before the
    // inverse target, the local form after it. In both, a target equal to start cancels to the
    // identity.
    if (space == Space::World)
        r = r * start * Quaternion::Inverse(target);
    else
        r = r * Quaternion::Inverse(target) * start;
    // The inverse on the left and this factor on the right re-express the rotation in the joint's
    // frame. From an identity start, a target turned 30 degrees about the joint's axis becomes −30
    // degrees about x.
    joint.SetTargetRotation(r * worldToJoint);
}
} // namespace

void ConfigurableJointExt::SetTargetRotationLocal(engine::ConfigurableJoint& joint,
                                                  const engine::Quaternion& targetLocalRotation,
                                                  const engine::Quaternion& startLocalRotation) {
    // A mismatch is only logged; the target is still set, using the local order.
    if (joint.ConfiguredInWorldSpace())
        engine::Log::Error(
            "SetTargetRotationLocal should not be used with joints that are configured in world "
            "space. For world space joints, use SetTargetRotation.",
            &joint);
    SetTargetRotationInternal(joint, targetLocalRotation, startLocalRotation, Space::Local);
}

void ConfigurableJointExt::SetTargetRotation(engine::ConfigurableJoint& joint,
                                             const engine::Quaternion& targetWorldRotation,
                                             const engine::Quaternion& startWorldRotation) {
    if (!joint.ConfiguredInWorldSpace())
        engine::Log::Error(
            "SetTargetRotation must be used with joints that are configured in world space. For "
            "local space joints, use SetTargetRotationLocal.",
            &joint);
    SetTargetRotationInternal(joint, targetWorldRotation, startWorldRotation, Space::World);
}

void ConfigurableJointExt::SetupAsCharacterJoint(engine::ConfigurableJoint& joint) {
    using engine::ConfigurableJointMotion;
    // Locked linear motion holds the anchors together, while the angular axes stay free within
    // limits that are not set here.
    joint.SetXMotion(ConfigurableJointMotion::Locked);
    joint.SetYMotion(ConfigurableJointMotion::Locked);
    joint.SetZMotion(ConfigurableJointMotion::Locked);
    joint.SetAngularXMotion(ConfigurableJointMotion::Limited);
    joint.SetAngularYMotion(ConfigurableJointMotion::Limited);
    joint.SetAngularZMotion(ConfigurableJointMotion::Limited);
    // With infinite thresholds no finite load breaks the joint.
    joint.SetBreakForce(std::numeric_limits<float>::infinity());
    joint.SetBreakTorque(std::numeric_limits<float>::infinity());
    joint.SetRotationDriveMode(engine::RotationDriveMode::Slerp);
    // The drive is copied, changed and written back, so its other settings keep their values.
    engine::JointDrive slerp = joint.SlerpDrive();
    slerp.maximumForce = std::numeric_limits<float>::infinity();
    joint.SetSlerpDrive(slerp);
}

} // namespace quorvel::Extensions
