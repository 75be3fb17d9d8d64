/*
 * Turns a collider's local centre and sizes into the world-space shape a cloth is kept out of. The
 * setters log a bad value and keep the old one. WorldShape works from the object's current
 * transform on every call and stores nothing, so moving or scaling the object needs no notice to
 * the collider.
 */
#include "engine/cloth/ClothCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace engine::cloth {
namespace {

// The largest of the scales across an axis (all three for a sphere): the shape stays round.
float ScaleAcross(const Vector3& s, int axis) {
    // Axis -1 matches no index, so nothing is left out. Scale (2, -3, 1) gives 2 for axis 1 and 3
    // for axis -1; the absolute value keeps a mirrored object from producing a negative radius.
    float m = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) m = Mathf::Max(m, std::fabs(s[i]));
    return m;
}

} // namespace

void ClothCollider::SetCenter(const Vector3& c) {
    if (!c.IsFinite()) {
        Log::Error("ClothCollider: the centre must be finite", this);
        return;
    }
    _center = c;
}

void ClothCollider::SetRadius(float r) {
    // Checked before the clamp, which only deals with negative numbers: -1 becomes 0, but infinity
    // would pass through it.
    if (!std::isfinite(r)) {
        Log::Error("ClothCollider: the radius must be a finite number", this);
        return;
    }
    _radius = Mathf::Max(0.0f, r);
}

ClothShape ClothSphereCollider::WorldShape() const {
    const Transform& t = transform();
    const Vector3 c = t.TransformPoint(_center);
    return {c, c, _radius * ScaleAcross(t.LossyScale(), -1)};
}

void ClothCapsuleCollider::SetHeight(float h) {
    if (!std::isfinite(h)) {
        Log::Error("ClothCollider: the height must be a finite number", this);
        return;
    }
    _height = Mathf::Max(0.0f, h);
}

void ClothCapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("ClothCollider: the direction is 0 (X), 1 (Y) or 2 (Z)", this);
        return;
    }
    _direction = axis;
}

ClothShape ClothCapsuleCollider::WorldShape() const {
    const Transform& t = transform();
    const Vector3 scale = t.LossyScale();
    // The straight part is measured in world units, where the radius is already scaled, then
    // divided by axisScale because TransformPoint scales it again. Height 2, radius 0.5 and scale
    // 2 give 2 - 1 = 1, so half is 0.5; the ends sit 1 from the centre and the caps reach 2, half
    // the scaled height of 4. A zero axis scale skips the division.
    const float radius = _radius * ScaleAcross(scale, _direction);
    const float axisScale = std::fabs(scale[_direction]);
    // Half the straight part, in local units; a capsule shorter than its caps is a sphere.
    const float half = axisScale > 0 ? Mathf::Max(0.0f, _height * axisScale * 0.5f - radius) / axisScale : 0;
    Vector3 along;
    along[_direction] = half;
    return {t.TransformPoint(_center - along), t.TransformPoint(_center + along), radius};
}

} // namespace engine::cloth

QUORVEL_TYPE_NAMED(engine::cloth::ClothCollider, "ClothCollider") {
    type.Base<engine::Component>()
        .Field<&engine::cloth::ClothCollider::_center>("_center")
        .Field<&engine::cloth::ClothCollider::_radius>("_radius");
}

QUORVEL_TYPE_NAMED(engine::cloth::ClothSphereCollider, "ClothSphereCollider") {
    type.Base<engine::cloth::ClothCollider>();
}

QUORVEL_TYPE_NAMED(engine::cloth::ClothCapsuleCollider, "ClothCapsuleCollider") {
    type.Base<engine::cloth::ClothCollider>()
        .Field<&engine::cloth::ClothCapsuleCollider::_height>("_height")
        .Field<&engine::cloth::ClothCapsuleCollider::_direction>("_direction");
}
