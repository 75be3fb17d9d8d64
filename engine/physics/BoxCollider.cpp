/*
 * Holds a box's centre and edge lengths. A value that fails the finite check leaves the old one in
 * place, and an accepted one goes through ShapeChanged so an existing world hears of it.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/internal/Finite.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& c) {
    if (!physics::Accept(physics::Finite(c), "BoxCollider.SetCenter", this)) return;
    _center = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    if (!physics::Accept(physics::Finite(s), "BoxCollider.SetSize", this)) return;
    _size = s;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    // Radius, height and direction keep their ColliderShape defaults, which a box does not use.
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = _center;
    s.size = _size;
    return s;
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::BoxCollider, "BoxCollider") {
    type.Base<engine::Collider>()
        .Field<&engine::BoxCollider::_center>("_center")
        .Field<&engine::BoxCollider::_size>("_size");
}
