// The project's physics settings as a content asset: gravity, the layer collision matrix and the
// defaults given to new bodies. Enabling it (at load) applies it to the running world and to
// every world made later.
//
//     {"type": "PhysicsSettings", "fields": {"_gravity": [0, -9.81, 0],
//      "_ignoredLayerPairs": [{"layerA": "Ragdoll", "layerB": "Ragdoll"}]}}
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace engine {

// Two layers (by name or number) that never collide.
struct LayerPair {
    std::string layerA;
    std::string layerB;
};

class PhysicsSettings : public Asset {
    QUORVEL_REFLECTED
public:
    PhysicsSettings() = default;
    ~PhysicsSettings() override;

    // The enabled settings asset, or null.
    static PhysicsSettings* Active();

    Vector3 Gravity() const { return _gravity; }
    const std::vector<LayerPair>& IgnoredLayerPairs() const { return _ignoredLayerPairs; }
    // Applies these settings to the current world (if an engine runs).
    void Apply() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 _gravity{0, -9.81f, 0};
    std::vector<LayerPair> _ignoredLayerPairs;
    bool _queriesHitTriggers = true;
    int _defaultSolverIterations = 6;
    int _defaultSolverVelocityIterations = 1;
    float _defaultMaxAngularSpeed = 7.0f;
};

} // namespace engine
