/*
 * Passes a joint's life cycle and its changed settings on to the PhysicsWorld. Enabling adds the
 * joint; disabling or destroying it removes it. Setters that alter how the joint is built store
 * the new value before they call Rebuild, because the world is handed only the joint itself and no
 * values. The current force and torque are read back through _state. The end of the file registers
 * joints and their value types for reflection.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/JointTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Finite.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <cmath>

namespace engine {

using physics::Accept;
using physics::Finite;
using physics::PhysicsWorld;

Joint::Joint() = default;

Joint::~Joint() {
    // OnDisable may have run already, so RemoveJoint has to cope with a joint that is no longer
    // registered.
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RemoveJoint(*this);
}

void Joint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->AddJoint(*this);
}

void Joint::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RemoveJoint(*this);
}

void Joint::Rebuild() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->JointChanged(*this);
}

void Joint::Retune() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RetuneJoint(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    Rebuild();
}

void Joint::SetAnchor(const Vector3& a) {
    // A rejected vector returns before the store, so the old anchor stays and nothing is rebuilt.
    if (!Accept(Finite(a), "Joint.SetAnchor", this)) return;
    _anchor = a;
    Rebuild();
}

void Joint::SetConnectedAnchor(const Vector3& a) {
    if (!Accept(Finite(a), "Joint.SetConnectedAnchor", this)) return;
    _connectedAnchor = a;
    // With auto-configure on, the value is only stored; turning auto-configure off later triggers
    // the rebuild.
    if (!_autoConfigureConnectedAnchor) Rebuild();
}

void Joint::SetAutoConfigureConnectedAnchor(bool on) {
    _autoConfigureConnectedAnchor = on;
    Rebuild();
}

void Joint::SetAxis(const Vector3& axis) {
    if (!Accept(Finite(axis), "Joint.SetAxis", this)) return;
    _axis = axis;
    Rebuild();
}

void Joint::SetEnableCollision(bool on) {
    if (_enableCollision == on) return;
    // The joint's body pair changes filtering: take it down with the old value, build with the new.
    if (PhysicsWorld* w = PhysicsWorld::Existing(); w && _state && _state->registered) {
        w->RemoveJoint(*this);
        _enableCollision = on;
        w->AddJoint(*this);
        return;
    }
    // No registered joint has to be taken down here, so storing the flag is enough.
    _enableCollision = on;
}

// An infinite break force means "never breaks".
void Joint::SetBreakForce(float f) {
    // Tests for NaN rather than for finite, since infinity is the default and has to pass.
    if (Accept(!std::isnan(f), "Joint.SetBreakForce", this)) _breakForce = f;
}

void Joint::SetBreakTorque(float t) {
    if (Accept(!std::isnan(t), "Joint.SetBreakTorque", this)) _breakTorque = t;
}

Vector3 Joint::CurrentForce() const {
    if (!_state || !_state->built) return Vector3::Zero();
    // Joints with a Bullet constraint report its feedback for body A; those without one use the
    // spring force kept in the state.
    if (_state->constraint) return physics::FromBt(_state->feedback.m_appliedForceBodyA);
    return _state->springForce;
}

Vector3 Joint::CurrentTorque() const {
    // A joint without a constraint has only a spring force to report, so its torque reads as zero.
    if (!_state || !_state->built || !_state->constraint) return Vector3::Zero();
    return physics::FromBt(_state->feedback.m_appliedTorqueBodyA);
}

} // namespace engine

QUORVEL_ENUM(engine::ConfigurableJointMotion, {{"Locked", 0}, {"Limited", 1}, {"Free", 2}});
QUORVEL_ENUM(engine::RotationDriveMode, {{"XYAndZ", 0}, {"Slerp", 1}});

QUORVEL_TYPE_NAMED(engine::JointDrive, "JointDrive") {
    type.Field<&engine::JointDrive::positionSpring>("positionSpring")
        .Field<&engine::JointDrive::positionDamper>("positionDamper")
        .Field<&engine::JointDrive::maximumForce>("maximumForce");
}

QUORVEL_TYPE_NAMED(engine::SoftJointLimit, "SoftJointLimit") {
    type.Field<&engine::SoftJointLimit::limit>("limit")
        .Field<&engine::SoftJointLimit::bounciness>("bounciness")
        .Field<&engine::SoftJointLimit::contactDistance>("contactDistance");
}

QUORVEL_TYPE_NAMED(engine::Joint, "Joint") {
    // Lists the settings alone; _state and onJointBreak are left out.
    type.Base<engine::Component>()
        .Field<&engine::Joint::_connectedBody>("_connectedBody")
        .Field<&engine::Joint::_anchor>("_anchor")
        .Field<&engine::Joint::_connectedAnchor>("_connectedAnchor")
        .Field<&engine::Joint::_autoConfigureConnectedAnchor>("_autoConfigureConnectedAnchor")
        .Field<&engine::Joint::_axis>("_axis")
        .Field<&engine::Joint::_enableCollision>("_enableCollision")
        .Field<&engine::Joint::_breakForce>("_breakForce")
        .Field<&engine::Joint::_breakTorque>("_breakTorque");
}
