/*
 * Connects a collider component to the physics world. Enabling registers it, disabling and
 * destruction take it out, and shape or material edits are passed on while a world exists. The
 * world's data about the collider sits in _state, and the queries flush pending changes before
 * they read it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

using physics::PhysicsWorld;

Collider::Collider() = default;

// The derived part is already destroyed here, so nothing reached from these calls may use Shape().
// _state is still alive, since members go after the destructor body.
Collider::~Collider() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) {
        w->RemoveCollider(*this);
        w->ForgetCollider(*this);
    }
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    if (PhysicsWorld* w = PhysicsWorld::Existing()) {
        // Its pairs end: a trigger and a solid collider are different contacts.
        bool live = _state && _state->registered;
        // Removal happens under the old flag and adding under the new one, so a registered
        // collider's flag does not change beneath the world. An unregistered collider just takes
        // the value.
        if (live) w->RemoveCollider(*this);
        _isTrigger = trigger;
        if (live) w->AddCollider(*this);
        return;
    }
    _isTrigger = trigger;
}

void Collider::SetMaterial(PhysicMaterial* material) {
    _material = material;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (!_state || !_state->registered) return nullptr;
    if (_state->pending)
        if (PhysicsWorld* w = PhysicsWorld::Existing()) w->Flush();
    return _state->body;
}

Bounds Collider::WorldBounds() const {
    if (!_state || !_state->registered) return Bounds(transform().Position(), Vector3::Zero());
    if (_state->pending)
        if (PhysicsWorld* w = PhysicsWorld::Existing()) w->Flush();
    const physics::ColliderState& s = *_state;
    if (!s.shape) return Bounds(transform().Position(), Vector3::Zero());
    btTransform pose;
    // A body's Bullet transform sits at its centre of mass, so undoing comOffset gives the body's
    // origin, and poseInBody then leads to this shape. Without rotation, a body at (0, 5, 0) with
    // comOffset (0, 1, 0) and poseInBody (2, 0, 0) puts the shape at (2, 4, 0).
    if (s.object)
        pose = s.object->getWorldTransform();
    else if (s.body && s.body->_state && s.body->_state->inWorld)
        pose = s.body->_state->body->getWorldTransform() * s.body->_state->comOffset.inverse() * s.poseInBody;
    else
        pose = PhysicsWorld::PoseOf(transform()) * s.shapeOffset;
    btVector3 lo, hi;
    s.shape->getAabb(pose, lo, hi);
    Vector3 min = physics::FromBt(lo), max = physics::FromBt(hi);
    return Bounds((min + max) * 0.5f, max - min);
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::Collider, "Collider") {
    type.Base<engine::Behaviour>()
        .Field<&engine::Collider::_isTrigger>("_isTrigger")
        .Field<&engine::Collider::_material>("_material");
}
