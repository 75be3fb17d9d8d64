/*
 * Checks and stores the surface values of a material and works out the value two touching surfaces
 * share. Setting dynamic friction or bounciness also raises the revision counter, which lets users
 * of the material notice the change. Combine is static and depends only on its arguments.
 */
#include "engine/physics/PhysicMaterial.h"

#include "engine/physics/internal/Finite.h"

#include <algorithm>

namespace engine {

using physics::Accept;
using physics::Finite;

void PhysicMaterial::SetDynamicFriction(float v) {
    if (!Accept(Finite(v), "PhysicMaterial.SetDynamicFriction", this)) return;
    // Negative friction becomes 0; there is no upper limit.
    _dynamicFriction = std::max(0.0f, v);
    ++_revision;
}

void PhysicMaterial::SetStaticFriction(float v) {
    if (Accept(Finite(v), "PhysicMaterial.SetStaticFriction", this)) _staticFriction = v;
}

void PhysicMaterial::SetBounciness(float v) {
    if (!Accept(Finite(v), "PhysicMaterial.SetBounciness", this)) return;
    _bounciness = std::clamp(v, 0.0f, 1.0f);
    ++_revision;
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb) {
    // Relies on the enum's numeric order: 0.6 with Average and 0.2 with Multiply picks Multiply
    // and gives 0.12, while two Averages would give 0.4.
    switch (std::max(ma, mb)) {
    case PhysicMaterialCombine::Minimum:
        return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
        return a * b;
    case PhysicMaterialCombine::Maximum:
        return std::max(a, b);
    case PhysicMaterialCombine::Average:
        break;
    }
    return 0.5f * (a + b);
}

} // namespace engine

QUORVEL_ENUM(engine::PhysicMaterialCombine,
             {{"Average", 0}, {"Minimum", 1}, {"Multiply", 2}, {"Maximum", 3}});

QUORVEL_TYPE_NAMED(engine::PhysicMaterial, "PhysicMaterial") {
    type.Base<engine::Asset>()
        .Field<&engine::PhysicMaterial::_dynamicFriction>("_dynamicFriction")
        .Field<&engine::PhysicMaterial::_staticFriction>("_staticFriction")
        .Field<&engine::PhysicMaterial::_bounciness>("_bounciness")
        .Field<&engine::PhysicMaterial::_frictionCombine>("_frictionCombine")
        .Field<&engine::PhysicMaterial::_bounceCombine>("_bounceCombine");
}
