// A sphere collider: centre and radius in its object's local space (the radius scales with the
// largest axis of the object's scale).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    QUORVEL_REFLECTED
public:
    SphereCollider() = default;

    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& c);
    float Radius() const { return _radius; }
    void SetRadius(float r);

    ColliderShape Shape() const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
};

} // namespace engine
