// A joint with each of its six axes locked, limited or free, and spring drives that turn the
// body towards a target rotation; the ragdoll's bones and the hanging weapons use it.
//
// Joint space: X is `axis`; Y is `secondaryAxis` made perpendicular to X; Z = Cross(X, Y)
// (Right, Up, Forward of the joint). In local space (the default) both axes are in the joint's
// object's space; with ConfiguredInWorldSpace they are world directions taken when the joint is
// built. Let W = Quaternion::LookRotation(Z, Y), the joint frame in the object's space, and Q the
// body's rotation relative to the connected body now, Q0 the same when the joint was built (for
// a bone whose parent is the connected body: its local rotation and the local rotation at
// start). The joint's rotation is  J = W^-1 * Q^-1 * Q0 * W  (identity at rest), and the drives
// pull J towards `targetRotation`. So a body should reach local rotation `q` for
//     targetRotation = W^-1 * q^-1 * Q0 * W,
// and targetRotation = AngleAxis(a, X) turns the body by -a about the joint's axis. The angular X
// limits bound the angle of J about X; the Y and Z limits are symmetric about zero.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointTypes.h"

namespace engine {

class ConfigurableJoint : public Joint {
    QUORVEL_REFLECTED
public:
    ConfigurableJoint() = default;

    Vector3 SecondaryAxis() const { return _secondaryAxis; }
    void SetSecondaryAxis(const Vector3& axis);
    bool ConfiguredInWorldSpace() const { return _configuredInWorldSpace; }
    void SetConfiguredInWorldSpace(bool on);

    ConfigurableJointMotion XMotion() const { return _xMotion; }
    void SetXMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion YMotion() const { return _yMotion; }
    void SetYMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion ZMotion() const { return _zMotion; }
    void SetZMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion AngularXMotion() const { return _angularXMotion; }
    void SetAngularXMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion AngularYMotion() const { return _angularYMotion; }
    void SetAngularYMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion AngularZMotion() const { return _angularZMotion; }
    void SetAngularZMotion(ConfigurableJointMotion m);

    SoftJointLimit LinearLimit() const { return _linearLimit; }
    void SetLinearLimit(const SoftJointLimit& l);
    SoftJointLimit LowAngularXLimit() const { return _lowAngularXLimit; }
    void SetLowAngularXLimit(const SoftJointLimit& l);
    SoftJointLimit HighAngularXLimit() const { return _highAngularXLimit; }
    void SetHighAngularXLimit(const SoftJointLimit& l);
    SoftJointLimit AngularYLimit() const { return _angularYLimit; }
    void SetAngularYLimit(const SoftJointLimit& l);
    SoftJointLimit AngularZLimit() const { return _angularZLimit; }
    void SetAngularZLimit(const SoftJointLimit& l);

    JointDrive AngularXDrive() const { return _angularXDrive; }
    void SetAngularXDrive(const JointDrive& d);
    JointDrive AngularYZDrive() const { return _angularYZDrive; }
    void SetAngularYZDrive(const JointDrive& d);
    JointDrive SlerpDrive() const { return _slerpDrive; }
    void SetSlerpDrive(const JointDrive& d);
    RotationDriveMode GetRotationDriveMode() const { return _rotationDriveMode; }
    void SetRotationDriveMode(RotationDriveMode m);

    Quaternion TargetRotation() const { return _targetRotation; }
    // Cheap enough to call for every bone in every step.
    void SetTargetRotation(const Quaternion& q);

    // The joint's rotation J (see the header comment) in the last step.
    Quaternion CurrentJointRotation() const;

private:
    friend class physics::PhysicsWorld;
    Vector3 _secondaryAxis{0, 1, 0};
    bool _configuredInWorldSpace = false;
    ConfigurableJointMotion _xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimit _linearLimit;
    SoftJointLimit _lowAngularXLimit;
    SoftJointLimit _highAngularXLimit;
    SoftJointLimit _angularYLimit;
    SoftJointLimit _angularZLimit;
    JointDrive _angularXDrive;
    JointDrive _angularYZDrive;
    JointDrive _slerpDrive;
    RotationDriveMode _rotationDriveMode = RotationDriveMode::XYAndZ;
    Quaternion _targetRotation;
};

} // namespace engine
