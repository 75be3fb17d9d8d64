/*
 * Stores the settings of a six-axis joint and passes changes on at three costs. Axis settings call
 * Rebuild, motions, limits and drives call Retune, and a new target rotation is written straight
 * into the live Bullet constraint. Structs, vectors and quaternions are checked before they are
 * stored, so a refused value leaves both the setting and the constraint alone. Before the joint is
 * built, a target is only stored.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/physics/internal/Finite.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

namespace engine {
namespace {

using physics::Accept;
using physics::Finite;

// The using-declaration above puts physics::Finite in one overload set with these two functions.
// Without it they would hide it, and the calls on plain floats would not compile.
bool Finite(const SoftJointLimit& l) {
    return Finite(l.limit) && Finite(l.bounciness) && Finite(l.contactDistance);
}

// An infinite maximum force means "uncapped".
bool Finite(const JointDrive& d) {
    // A maximum force of infinity passes, while a NaN force or an infinite spring or damper
    // refuses the whole drive.
    return Finite(d.positionSpring) && Finite(d.positionDamper) && !std::isnan(d.maximumForce);
}

} // namespace

void ConfigurableJoint::SetSecondaryAxis(const Vector3& axis) {
    if (!Accept(Finite(axis), "ConfigurableJoint.SetSecondaryAxis", this)) return;
    _secondaryAxis = axis;
    // The joint frame is derived from the axes when the joint is built, so a new axis needs a
    // Rebuild where a new limit needs only a Retune.
    Rebuild();
}
void ConfigurableJoint::SetConfiguredInWorldSpace(bool on) {
    _configuredInWorldSpace = on;
    // World axes are read at build time, so changing the space they are given in also means
    // building again.
    Rebuild();
}
void ConfigurableJoint::SetXMotion(ConfigurableJointMotion m) {
    _xMotion = m;
    Retune();
}
void ConfigurableJoint::SetYMotion(ConfigurableJointMotion m) {
    _yMotion = m;
    Retune();
}
void ConfigurableJoint::SetZMotion(ConfigurableJointMotion m) {
    _zMotion = m;
    Retune();
}
void ConfigurableJoint::SetAngularXMotion(ConfigurableJointMotion m) {
    _angularXMotion = m;
    Retune();
}
void ConfigurableJoint::SetAngularYMotion(ConfigurableJointMotion m) {
    _angularYMotion = m;
    Retune();
}
void ConfigurableJoint::SetAngularZMotion(ConfigurableJointMotion m) {
    _angularZMotion = m;
    Retune();
}
void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& l) {
    if (!Accept(Finite(l), "ConfigurableJoint.SetLinearLimit", this)) return;
    _linearLimit = l;
    Retune();
}
void ConfigurableJoint::SetLowAngularXLimit(const SoftJointLimit& l) {
    if (!Accept(Finite(l), "ConfigurableJoint.SetLowAngularXLimit", this)) return;
    _lowAngularXLimit = l;
    Retune();
}
void ConfigurableJoint::SetHighAngularXLimit(const SoftJointLimit& l) {
    if (!Accept(Finite(l), "ConfigurableJoint.SetHighAngularXLimit", this)) return;
    _highAngularXLimit = l;
    Retune();
}
void ConfigurableJoint::SetAngularYLimit(const SoftJointLimit& l) {
    if (!Accept(Finite(l), "ConfigurableJoint.SetAngularYLimit", this)) return;
    _angularYLimit = l;
    Retune();
}
void ConfigurableJoint::SetAngularZLimit(const SoftJointLimit& l) {
    if (!Accept(Finite(l), "ConfigurableJoint.SetAngularZLimit", this)) return;
    _angularZLimit = l;
    Retune();
}
void ConfigurableJoint::SetAngularXDrive(const JointDrive& d) {
    if (!Accept(Finite(d), "ConfigurableJoint.SetAngularXDrive", this)) return;
    _angularXDrive = d;
    Retune();
}
void ConfigurableJoint::SetAngularYZDrive(const JointDrive& d) {
    if (!Accept(Finite(d), "ConfigurableJoint.SetAngularYZDrive", this)) return;
    _angularYZDrive = d;
    Retune();
}
void ConfigurableJoint::SetSlerpDrive(const JointDrive& d) {
    if (!Accept(Finite(d), "ConfigurableJoint.SetSlerpDrive", this)) return;
    _slerpDrive = d;
    Retune();
}
void ConfigurableJoint::SetRotationDriveMode(RotationDriveMode m) {
    // Only the mode changes: all three drives stay stored, so switching back finds their earlier
    // values.
    _rotationDriveMode = m;
    Retune();
}

void ConfigurableJoint::SetTargetRotation(const Quaternion& q) {
    if (!Accept(Finite(q), "ConfigurableJoint.SetTargetRotation", this)) return;
    _targetRotation = q;
    if (!_state || !_state->built || !_state->constraint) return;
    // This cast and the one in CurrentJointRotation are unchecked. They require that the
    // constraint built for this joint is a btGeneric6DofSpring2Constraint, so a change of
    // constraint type must reach both.
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(_state->constraint.get());
    btVector3 target;
    // Bullet's springs take a separate equilibrium angle in radians for each angular axis, so the
    // rotation is split into X, Y and Z angles. An identity target gives three zeros.
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(physics::ToBt(q)), target);
    // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5, hence the offset of 3.
    for (int i = 0; i < 3; ++i)
        c->setEquilibriumPoint(3 + i, target[i]);
    // Bullet does not move a sleeping body, so without this a new target could go unnoticed until
    // something else woke it.
    c->getRigidBodyA().activate();
}

Quaternion ConfigurableJoint::CurrentJointRotation() const {
    if (!_state || !_state->built || !_state->constraint) return Quaternion::Identity();
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(_state->constraint.get());
    // Bullet caches both joint frames. Recomputing them from the bodies' present poses keeps the
    // result from lagging behind, though it writes to the constraint inside a const method.
    c->calculateTransforms();
    // Gives frame B as seen from frame A, so a motion shared by both bodies cancels out.
    btTransform rel = c->getCalculatedTransformA().inverse() * c->getCalculatedTransformB();
    return physics::FromBt(rel.getRotation());
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::ConfigurableJoint, "ConfigurableJoint") {
    using J = engine::ConfigurableJoint;
    // Each string is written apart from its member pointer, so renaming a member leaves the
    // registered name as it was.
    type.Base<engine::Joint>()
        .Field<&J::_secondaryAxis>("_secondaryAxis")
        .Field<&J::_configuredInWorldSpace>("_configuredInWorldSpace")
        .Field<&J::_xMotion>("_xMotion")
        .Field<&J::_yMotion>("_yMotion")
        .Field<&J::_zMotion>("_zMotion")
        .Field<&J::_angularXMotion>("_angularXMotion")
        .Field<&J::_angularYMotion>("_angularYMotion")
        .Field<&J::_angularZMotion>("_angularZMotion")
        .Field<&J::_linearLimit>("_linearLimit")
        .Field<&J::_lowAngularXLimit>("_lowAngularXLimit")
        .Field<&J::_highAngularXLimit>("_highAngularXLimit")
        .Field<&J::_angularYLimit>("_angularYLimit")
        .Field<&J::_angularZLimit>("_angularZLimit")
        .Field<&J::_angularXDrive>("_angularXDrive")
        .Field<&J::_angularYZDrive>("_angularYZDrive")
        .Field<&J::_slerpDrive>("_slerpDrive")
        .Field<&J::_rotationDriveMode>("_rotationDriveMode")
        .Field<&J::_targetRotation>("_targetRotation");
}
