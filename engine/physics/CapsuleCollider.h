// A capsule collider: centre, radius, end-to-end height and the local axis it lies along
// (0 X, 1 Y, 2 Z). A height below twice the radius gives a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    QUORVEL_REFLECTED
public:
    CapsuleCollider() = default;

    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& c);
    float Radius() const { return _radius; }
    void SetRadius(float r);
    float Height() const { return _height; }
    void SetHeight(float h);
    int Direction() const { return _direction; }
    void SetDirection(int axis); // 0, 1 or 2; other values are refused with an error line

    ColliderShape Shape() const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace engine
