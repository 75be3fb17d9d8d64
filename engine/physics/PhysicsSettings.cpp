/*
 * Turns the settings asset into the physics::Settings value that worlds run on. Enabling the asset
 * makes it the active one and calls Apply, which starts from a fresh value, fills it from the
 * fields, stores it as the default that a new world copies, and hands it to a world that exists
 * already. The asset enabled last wins.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/core/Log.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <algorithm>
#include <charconv>

namespace engine {
namespace {

PhysicsSettings* g_active = nullptr;

// A layer by name, or by its number written as text.
int ParseLayer(const std::string& text) {
    int layer = LayerMask::NameToLayer(text);
    if (layer >= 0) return layer;
    int n = -1;
    // The whole text must be the number: "12" gives 12, while "12a", "32" and "-1" all end as -1,
    // the mark for an unknown layer.
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (err == std::errc() && end == text.data() + text.size() && n >= 0 && n < 32) return n;
    return -1;
}

} // namespace

PhysicsSettings::~PhysicsSettings() {
    if (g_active == this) g_active = nullptr;
}

PhysicsSettings* PhysicsSettings::Active() {
    return g_active;
}

void PhysicsSettings::OnEnable() {
    g_active = this;
    Apply();
}

void PhysicsSettings::OnDisable() {
    // Another asset may have been enabled since, and must stay active. What was applied stays in
    // force.
    if (g_active == this) g_active = nullptr;
}

void PhysicsSettings::Apply() const {
    physics::Settings s;
    s.gravity = _gravity;
    s.queriesHitTriggers = _queriesHitTriggers;
    s.solverIterations = std::max(1, _defaultSolverIterations);
    s.solverVelocityIterations = std::max(1, _defaultSolverVelocityIterations);
    s.maxAngularSpeed = std::max(0.0f, _defaultMaxAngularSpeed);
    for (const LayerPair& pair : _ignoredLayerPairs) {
        int a = ParseLayer(pair.layerA), b = ParseLayer(pair.layerB);
        if (a < 0 || b < 0) {
            Log::Error("Unknown layer '" + (a < 0 ? pair.layerA : pair.layerB) + "' in physics settings.",
                       this);
            continue;
        }
        // Both rows change, so the matrix stays symmetric: for layers 3 and 8, mask 3 loses bit 8
        // and mask 8 loses bit 3.
        s.layerMasks[a] &= ~(1u << b);
        s.layerMasks[b] &= ~(1u << a);
    }
    physics::PhysicsWorld::Defaults() = s;
    if (physics::PhysicsWorld* w = physics::PhysicsWorld::Existing()) {
        w->settings() = s;
        w->ApplyGravity();
        // Pairs that the broadphase already holds were judged by the old masks.
        w->FilterChanged();
    }
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::LayerPair, "LayerPair") {
    type.Field<&engine::LayerPair::layerA>("layerA").Field<&engine::LayerPair::layerB>("layerB");
}

QUORVEL_TYPE_NAMED(engine::PhysicsSettings, "PhysicsSettings") {
    type.Base<engine::Asset>()
        .Field<&engine::PhysicsSettings::_gravity>("_gravity")
        .Field<&engine::PhysicsSettings::_ignoredLayerPairs>("_ignoredLayerPairs")
        .Field<&engine::PhysicsSettings::_queriesHitTriggers>("_queriesHitTriggers")
        .Field<&engine::PhysicsSettings::_defaultSolverIterations>("_defaultSolverIterations")
        .Field<&engine::PhysicsSettings::_defaultSolverVelocityIterations>("_defaultSolverVelocityIterations")
        .Field<&engine::PhysicsSettings::_defaultMaxAngularSpeed>("_defaultMaxAngularSpeed");
}
