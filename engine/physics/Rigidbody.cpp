/*
 * Keeps a component's physics settings and passes its state and forces on to a Bullet body owned
 * through _state. Setters reject bad input, clamp and store the value, and most then call Refresh
 * so that the world picks up the change. Calls that act on the body get it from Live, which
 * flushes queued world changes first, while plain reads look at _state without flushing. Outside
 * the world, velocities are held in fields and poses come from the transform. Forces have no such
 * store and are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/internal/Finite.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <algorithm>

namespace engine {

using physics::Accept;
using physics::Finite;
using physics::FromBt;
using physics::PhysicsWorld;
using physics::ToBt;

namespace {
// The live Bullet body, with queued changes applied; null while the body is out of the world.
btRigidBody* Live(const std::unique_ptr<physics::BodyState>& s) {
    // An unregistered body returns before the flush, since flushing could not bring it in.
    if (!s || !s->registered) return nullptr;
    // Flushing covers a body still waiting to enter and a shape change not yet applied, so callers
    // never act on an outdated mass centre. inWorld is tested again afterwards because the flush
    // may not have added the body.
    if (!s->inWorld || s->shapeDirty)
        if (PhysicsWorld* w = PhysicsWorld::Existing()) w->Flush();
    return s->inWorld ? s->body.get() : nullptr;
}
} // namespace

// World settings replace the header's initial values for these three fields. Deserialised content
// can still overwrite them later.
Rigidbody::Rigidbody() {
    PhysicsWorld* w = PhysicsWorld::Get();
    const physics::Settings& settings = w ? w->settings() : PhysicsWorld::Defaults();
    _solverIterations = settings.solverIterations;
    _solverVelocityIterations = settings.solverVelocityIterations;
    _maxAngularVelocity = settings.maxAngularSpeed;
}

Rigidbody::~Rigidbody() {
    // The body leaves the world before being forgotten, and both happen here because _state is
    // destroyed only after this destructor's body has run.
    if (PhysicsWorld* w = PhysicsWorld::Existing()) {
        w->RemoveBody(*this);
        w->ForgetBody(*this);
    }
}

// Content is clamped as the setters clamp: a mass of 0 would make a static body in mid-air, a
// negative one a body that sinks.
void Rigidbody::OnAfterDeserialize() {
    // A setter can refuse a non-finite value and keep the old one, but here the bad value is
    // already in the field, so the default takes its place. A mass of -3 becomes 1e-7, while NaN
    // becomes 1.
    _mass = Finite(_mass) ? std::max(1e-7f, _mass) : 1.0f;
    _drag = Finite(_drag) ? std::max(0.0f, _drag) : 0.0f;
    _angularDrag = Finite(_angularDrag) ? std::max(0.0f, _angularDrag) : 0.05f;
    SetMaxAngularVelocity(_maxAngularVelocity);
    SetSolverIterations(_solverIterations);
    SetSolverVelocityIterations(_solverVelocityIterations);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RemoveBody(*this);
}

void Rigidbody::Refresh() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->BodySettingsChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    if (!Accept(Finite(mass), "Rigidbody.SetMass", this)) return;
    // The floor keeps the mass above zero, because Bullet treats zero mass as static.
    _mass = std::max(1e-7f, mass);
    Refresh();
}
void Rigidbody::SetDrag(float drag) {
    if (!Accept(Finite(drag), "Rigidbody.SetDrag", this)) return;
    _drag = std::max(0.0f, drag);
    Refresh();
}
void Rigidbody::SetAngularDrag(float drag) {
    if (!Accept(Finite(drag), "Rigidbody.SetAngularDrag", this)) return;
    _angularDrag = std::max(0.0f, drag);
    Refresh();
}
void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    Refresh();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again returns early and costs no refresh.
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    Refresh();
}
void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    Refresh();
}
void Rigidbody::SetCollisionDetection(CollisionDetectionMode mode) {
    _collisionDetection = mode;
    Refresh();
}
void Rigidbody::SetMaxAngularVelocity(float w) {
    // Only NaN is refused, so infinity passes. The limit is just stored: a spin already above it
    // is not cut by this call.
    if (!Accept(!std::isnan(w), "Rigidbody.SetMaxAngularVelocity", this)) return;
    _maxAngularVelocity = std::max(0.0f, w);
}
void Rigidbody::SetSolverIterations(int n) {
    _solverIterations = std::max(1, n);
}
void Rigidbody::SetSolverVelocityIterations(int n) {
    _solverVelocityIterations = std::max(1, n);
}
void Rigidbody::SetSleepThreshold(float t) {
    if (!Accept(Finite(t), "Rigidbody.SetSleepThreshold", this)) return;
    _sleepThreshold = std::max(0.0f, t);
    Refresh();
}

Vector3 Rigidbody::Velocity() const {
    if (_state && _state->inWorld) return FromBt(_state->body->getLinearVelocity());
    return _velocity;
}

// Ignored for kinematic bodies. Outside the world the value waits in _velocity, which Velocity
// then returns.
void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Accept(Finite(v), "Rigidbody.SetVelocity", this)) return;
    if (_isKinematic) return;
    if (btRigidBody* b = Live(_state)) {
        b->setLinearVelocity(ToBt(v));
        // Bullet does not wake a body when its velocity is set, so a sleeping one would stay put.
        // A zero velocity leaves it asleep.
        if (v.SqrMagnitude() > 0) b->activate(true);
    } else {
        _velocity = v;
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    if (_state && _state->inWorld) return FromBt(_state->body->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!Accept(Finite(w), "Rigidbody.SetAngularVelocity", this)) return;
    if (_isKinematic) return;
    // Clamping keeps the direction: with a limit of 7, (0, 14, 0) becomes (0, 7, 0).
    Vector3 clamped = Vector3::ClampMagnitude(w, _maxAngularVelocity);
    if (btRigidBody* b = Live(_state)) {
        b->setAngularVelocity(ToBt(clamped));
        if (w.SqrMagnitude() > 0) b->activate(true);
    } else {
        _angularVelocity = clamped;
    }
}

bool Rigidbody::IsSleeping() const {
    return _state && _state->inWorld && _state->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (_isKinematic) return;
    if (btRigidBody* b = Live(_state)) {
        // Velocities are cleared first so the body does not resume its old motion when it wakes.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        // Forcing the state works even where Bullet's ordinary setter refuses, as on a body with
        // deactivation disabled.
        b->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    // The true argument forces activation, which Bullet otherwise skips for static and kinematic
    // bodies.
    if (btRigidBody* b = Live(_state)) b->activate(true);
}

// A body moved by code (through its transform) reads the transform until the next step.
Vector3 Rigidbody::Position() const {
    // Equal stamps mean the transform has not changed since the body and it last agreed, so the
    // body's pose is valid.
    if (_state && _state->inWorld && _state->stamp == transform().ChangeStamp()) {
        // A pending kinematic target is reported at once, before the step that reaches it.
        if (_state->hasKinematicTarget) return FromBt(_state->kinematicTarget.getOrigin());
        // Bullet places a body by its centre of mass, so the offset is undone to get the object's
        // origin. Unrotated, with an offset of (0, 1, 0) and the body at (0, 5, 0), the origin is
        // (0, 4, 0).
        return FromBt((_state->body->getWorldTransform() * _state->comOffset.inverse()).getOrigin());
    }
    return transform().Position();
}

Quaternion Rigidbody::Rotation() const {
    if (_state && _state->inWorld && _state->stamp == transform().ChangeStamp()) {
        if (_state->hasKinematicTarget) return FromBt(_state->kinematicTarget.getRotation());
        return FromBt((_state->body->getWorldTransform() * _state->comOffset.inverse()).getRotation());
    }
    return transform().Rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
    if (!Accept(Finite(p), "Rigidbody.SetPosition", this)) return;
    // Only the transform is written. Its changed stamp makes Position read the transform rather
    // than the body's old pose.
    transform().SetPosition(p);
}

void Rigidbody::SetRotation(const Quaternion& r) {
    if (!Accept(Finite(r), "Rigidbody.SetRotation", this)) return;
    transform().SetRotation(r);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!Accept(Finite(p), "Rigidbody.MovePosition", this)) return;
    if (!_isKinematic || !Live(_state)) {
        SetPosition(p);
        return;
    }
    physics::BodyState& s = *_state;
    // The first move since the last target starts from the current pose, so the rotation is kept.
    // A later MoveRotation finds the target set and changes only its rotation, so the two calls
    // combine in either order.
    if (!s.hasKinematicTarget) s.kinematicTarget = s.body->getWorldTransform() * s.comOffset.inverse();
    s.kinematicTarget.setOrigin(ToBt(p));
    s.hasKinematicTarget = true;
}

void Rigidbody::MoveRotation(const Quaternion& r) {
    if (!Accept(Finite(r), "Rigidbody.MoveRotation", this)) return;
    if (!_isKinematic || !Live(_state)) {
        SetRotation(r);
        return;
    }
    physics::BodyState& s = *_state;
    if (!s.hasKinematicTarget) s.kinematicTarget = s.body->getWorldTransform() * s.comOffset.inverse();
    s.kinematicTarget.setRotation(ToBt(r.Normalized()));
    s.hasKinematicTarget = true;
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    if (_state && _state->inWorld) return FromBt(_state->body->getCenterOfMassPosition());
    // Without a live body the object's origin stands in for the centre of mass.
    return transform().Position();
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!_state || !_state->inWorld) return _velocity;
    const btRigidBody& b = *_state->body;
    // Despite its name, the Bullet call takes a world-axis offset from the centre of mass and adds
    // spin cross offset. A spin of (0, 0, 2) at offset (1, 0, 0) adds (0, 2, 0).
    return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

// Force and Acceleration accumulate until the step, while Impulse and VelocityChange alter the
// velocity at once. Kinematic bodies and those outside the world ignore the call.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Accept(Finite(force), "Rigidbody.AddForce", this)) return;
    btRigidBody* b = _isKinematic ? nullptr : Live(_state);
    if (!b) return;
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        b->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Multiplying by mass cancels Bullet's later division: an acceleration of 3 on mass 2
        // applies a force of 6.
        b->applyCentralForce(f * _mass);
        break;
    case ForceMode::Impulse:
        b->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // Writing the velocity directly bypasses the linear factor that Bullet applies to forces
        // and impulses, so it is multiplied in here to keep frozen axes still.
        b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
        break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    if (!Accept(Finite(force), "Rigidbody.AddRelativeForce", this)) return;
    // The vector is turned from the body's axes to world axes, which AddForce expects.
    AddForce(Rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Accept(Finite(torque), "Rigidbody.AddTorque", this)) return;
    btRigidBody* b = _isKinematic ? nullptr : Live(_state);
    if (!b) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        b->applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Adding one fixed step's worth of spin directly avoids the inertia tensor: 10 with a step
        // of 0.02 adds 0.2 radians per second. The angular factor keeps frozen axes from turning.
        b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor() * Time::FixedDeltaTime());
        break;
    case ForceMode::Impulse:
        b->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
        break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    if (!Accept(Finite(torque), "Rigidbody.AddRelativeTorque", this)) return;
    AddTorque(Rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (!Accept(Finite(force) && Finite(worldPoint), "Rigidbody.AddForceAtPosition", this)) return;
    btRigidBody* b = _isKinematic ? nullptr : Live(_state);
    if (!b) return;
    btVector3 f = ToBt(force);
    // Bullet wants the lever arm from the centre of mass, in world axes, not the point itself.
    btVector3 r = ToBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        b->applyForce(f, r);
        break;
    case ForceMode::Acceleration:
        b->applyForce(f * _mass, r);
        break;
    case ForceMode::Impulse:
        b->applyImpulse(f, r);
        break;
    case ForceMode::VelocityChange:
        // Scaling by mass makes the linear change equal f whatever the mass. The spin gained still
        // depends on the body's inertia.
        b->applyImpulse(f * _mass, r);
        break;
    }
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!Accept(Finite(force) && Finite(centre) && Finite(radius) && Finite(upwardsModifier),
                "Rigidbody.AddExplosionForce", this))
        return;
    btRigidBody* b = _isKinematic ? nullptr : Live(_state);
    if (!b) return;
    Vector3 at = FromBt(b->getCenterOfMassPosition());
    float distance = Vector3::Distance(at, centre);
    if (radius > 0 && distance > radius) return;
    // With force 100 and radius 10, a body 4 away gets 60. Distance is measured from the true
    // centre, not the lowered one, and a negative radius acts like 0.
    float strength = radius > 0 ? force * (1.0f - distance / radius) : force;
    Vector3 from = centre - Vector3::Up() * upwardsModifier;
    Vector3 dir = (at - from).Normalized();
    // A body exactly at the lowered centre has no direction away from it, so it is pushed straight
    // up.
    if (dir.SqrMagnitude() == 0) dir = Vector3::Up();
    AddForce(dir * strength, mode);
}

} // namespace engine

// Each axis has its own bit and the combined names are sums: 2 + 4 + 8 = 14, 16 + 32 + 64 = 112,
// and both together 126.
QUORVEL_ENUM(engine::RigidbodyConstraints, {{"None", 0},
                                            {"FreezePositionX", 2},
                                            {"FreezePositionY", 4},
                                            {"FreezePositionZ", 8},
                                            {"FreezeRotationX", 16},
                                            {"FreezeRotationY", 32},
                                            {"FreezeRotationZ", 64},
                                            {"FreezePosition", 14},
                                            {"FreezeRotation", 112},
                                            {"FreezeAll", 126}});
QUORVEL_ENUM(engine::CollisionDetectionMode, {{"Discrete", 0}, {"Continuous", 1}});
QUORVEL_ENUM(engine::ForceMode, {{"Force", 0}, {"Acceleration", 5}, {"Impulse", 1}, {"VelocityChange", 2}});
QUORVEL_ENUM(engine::QueryTriggerInteraction, {{"UseGlobal", 0}, {"Ignore", 1}, {"Collide", 2}});

// These fields are bound directly, not through the setters, so OnAfterDeserialize has to apply the
// limits.
QUORVEL_TYPE_NAMED(engine::Rigidbody, "Rigidbody") {
    type.Base<engine::Component>()
        .Field<&engine::Rigidbody::_mass>("_mass")
        .Field<&engine::Rigidbody::_drag>("_drag")
        .Field<&engine::Rigidbody::_angularDrag>("_angularDrag")
        .Field<&engine::Rigidbody::_useGravity>("_useGravity")
        .Field<&engine::Rigidbody::_isKinematic>("_isKinematic")
        .Field<&engine::Rigidbody::_constraints>("_constraints")
        .Field<&engine::Rigidbody::_collisionDetection>("_collisionDetection")
        .Field<&engine::Rigidbody::_maxAngularVelocity>("_maxAngularVelocity")
        .Field<&engine::Rigidbody::_solverIterations>("_solverIterations")
        .Field<&engine::Rigidbody::_solverVelocityIterations>("_solverVelocityIterations");
}
