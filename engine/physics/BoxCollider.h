// A box collider: centre and edge lengths in its object's local space (scaled by the object).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    QUORVEL_REFLECTED
public:
    BoxCollider() = default;

    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& c);
    Vector3 Size() const { return _size; }
    void SetSize(const Vector3& s);

    ColliderShape Shape() const override;

private:
    Vector3 _center;
    Vector3 _size{1, 1, 1};
};

} // namespace engine
