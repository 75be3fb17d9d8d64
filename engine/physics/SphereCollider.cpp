/*
 * Stores a sphere's centre and radius, reports each accepted change through ShapeChanged, and
 * describes the sphere to the physics code as a ColliderShape.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/internal/Finite.h"

#include <algorithm>

namespace engine {

void SphereCollider::SetCenter(const Vector3& c) {
    if (!physics::Accept(physics::Finite(c), "SphereCollider.SetCenter", this)) return;
    _center = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    if (!physics::Accept(physics::Finite(r), "SphereCollider.SetRadius", this)) return;
    // Negative radii become 0; a non-finite one is refused above, leaving the old radius.
    _radius = std::max(0.0f, r);
    ShapeChanged();
}

// Values are passed on unscaled, in local space.
ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = _center;
    s.radius = _radius;
    return s;
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::SphereCollider, "SphereCollider") {
    type.Base<engine::Collider>()
        .Field<&engine::SphereCollider::_center>("_center")
        .Field<&engine::SphereCollider::_radius>("_radius");
}
