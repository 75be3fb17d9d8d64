#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& c) {
    _center = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    _size = s;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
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
