// Surface of a collider: friction and bounciness, and how two touching surfaces combine them.
// A content asset, shared by the colliders that name it.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"

namespace engine {

enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

class PhysicMaterial : public Asset {
    QUORVEL_REFLECTED
public:
    PhysicMaterial() = default;

    float DynamicFriction() const { return _dynamicFriction; }
    void SetDynamicFriction(float v);
    float StaticFriction() const { return _staticFriction; }
    void SetStaticFriction(float v);
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float v);
    PhysicMaterialCombine FrictionCombine() const { return _frictionCombine; }
    void SetFrictionCombine(PhysicMaterialCombine c) { _frictionCombine = c; }
    PhysicMaterialCombine BounceCombine() const { return _bounceCombine; }
    void SetBounceCombine(PhysicMaterialCombine c) { _bounceCombine = c; }

    // The value two surfaces use together: the stronger combine mode of the pair wins
    // (Average < Minimum < Multiply < Maximum).
    static float Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb);

    // Bumps whenever a value changes, so colliders using this material refresh their bodies.
    uint32_t Revision() const { return _revision; }

private:
    float _dynamicFriction = 0.6f;
    float _staticFriction = 0.6f;
    float _bounciness = 0.0f;
    PhysicMaterialCombine _frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine _bounceCombine = PhysicMaterialCombine::Average;
    uint32_t _revision = 0;
};

} // namespace engine
