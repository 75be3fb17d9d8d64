/*
 * Holds a capsule's dimensions and local axis, and packs them into a ColliderShape on request.
 * Each setter checks its input before storing it and then calls ShapeChanged, so a refused value
 * causes no physics update.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/internal/Finite.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& c) {
    if (!physics::Accept(physics::Finite(c), "CapsuleCollider.SetCenter", this)) return;
    _center = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    if (!physics::Accept(physics::Finite(r), "CapsuleCollider.SetRadius", this)) return;
    // A negative radius becomes 0, so -0.5 is stored as 0.
    _radius = std::max(0.0f, r);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (!physics::Accept(physics::Finite(h), "CapsuleCollider.SetHeight", this)) return;
    // Height is not raised to twice the radius here: with radius 0.5, a height of 0.6 stays 0.6,
    // so the two setters can be called in either order.
    _height = std::max(0.0f, h);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("A capsule's direction is 0 (X), 1 (Y) or 2 (Z).", this);
        return;
    }
    _direction = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = _center;
    s.radius = _radius;
    s.height = _height;
    s.direction = _direction;
    return s;
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::CapsuleCollider, "CapsuleCollider") {
    type.Base<engine::Collider>()
        .Field<&engine::CapsuleCollider::_center>("_center")
        .Field<&engine::CapsuleCollider::_radius>("_radius")
        .Field<&engine::CapsuleCollider::_height>("_height")
        .Field<&engine::CapsuleCollider::_direction>("_direction");
}
