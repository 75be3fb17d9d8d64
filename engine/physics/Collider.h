// Base of the shapes that take part in physics. A collider belongs to the nearest Rigidbody on
// its object or above it (several colliders of one body form a compound shape); a collider with
// no body is static. A trigger reports overlaps instead of colliding. Enabling and disabling
// adds and removes it from the world.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

#include <memory>

namespace engine {

class PhysicMaterial;
class Rigidbody;

namespace physics {
struct ColliderState;
class ContactTracker;
class PhysicsWorld;
} // namespace physics

// The geometry a collider asks for, in its object's local space before scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule } kind = Kind::Box;
    Vector3 center;
    Vector3 size{1, 1, 1}; // box edge lengths
    float radius = 0.5f;   // sphere and capsule
    float height = 2.0f;   // capsule, end to end
    int direction = 1;     // capsule axis: 0 X, 1 Y, 2 Z
};

class Collider : public Behaviour {
    QUORVEL_REFLECTED
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    PhysicMaterial* Material() const { return _material.Get(); }
    void SetMaterial(PhysicMaterial* material);

    // The body this collider moves with, or null for a static collider (also null while disabled).
    Rigidbody* AttachedRigidbody() const;
    // World-space box around the collider; empty (zero size at the position) while disabled.
    Bounds WorldBounds() const;

    virtual ColliderShape Shape() const = 0;

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this when a shape value changes.
    void ShapeChanged();

private:
    friend class physics::PhysicsWorld;
    friend class physics::ContactTracker;
    bool _isTrigger = false;
    Ref<PhysicMaterial> _material;
    std::unique_ptr<physics::ColliderState> _state;
};

} // namespace engine
