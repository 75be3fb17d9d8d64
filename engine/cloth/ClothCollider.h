// Shapes a cloth cannot pass through: spheres and capsules placed on any object (a character's
// bones), handed to a cloth in its collider list. They move with their object; the cloth reads
// their world pose at every step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"

namespace engine::cloth {

// A collider's world shape: a sphere when a == b, else a capsule around the segment a..b.
struct ClothShape {
    Vector3 a, b;
    float radius = 0;
};

class ClothCollider : public Component {
    QUORVEL_REFLECTED
public:
    // Local centre of the shape on its object.
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& c);
    float Radius() const { return _radius; }
    void SetRadius(float r);
    // The shape in world space now.
    virtual ClothShape WorldShape() const = 0;

protected:
    ClothCollider() = default;
    Vector3 _center;
    float _radius = 0.5f;
};

class ClothSphereCollider final : public ClothCollider {
    QUORVEL_REFLECTED
public:
    ClothSphereCollider() = default;
    ClothShape WorldShape() const override;
};

// Like the physics capsule: `_height` end to end including the caps, along local X, Y or Z
// (`_direction` 0, 1 or 2).
class ClothCapsuleCollider final : public ClothCollider {
    QUORVEL_REFLECTED
public:
    ClothCapsuleCollider() = default;
    float Height() const { return _height; }
    void SetHeight(float h);
    int Direction() const { return _direction; }
    void SetDirection(int axis);
    ClothShape WorldShape() const override;

private:
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace engine::cloth
