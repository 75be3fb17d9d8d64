// A beam weapon: every frame a thick ray from the muzzle hurts the first thing it meets, and the
// beam's mesh and its end sparks are stretched to where it stops.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapons/WeaponInstance.h"

namespace Game::Characters {

class PlasmaBeam : public WeaponInstance {
public:
    engine::Vector3 EndPoint() const { return _endPoint; }

protected:
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::Transform> _shootFrom;
    float _maxLength = 5;
    engine::LayerMask _mask;
    engine::Ref<engine::GameObject> _rayMesh;
    float _rayScaleMult = 1;
    engine::Ref<engine::ParticleSystem> _rayHitParticles;
    float _raycastRadius = 0.125f;
    engine::Vector3 _endPoint;
};

} // namespace Game::Characters
