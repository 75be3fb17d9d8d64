// Coin particles that fly into the matching on-screen counter and make it pulse, and the gloss
// that fades in on a reward.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/data/IntObject.h"

#include <array>

namespace Game::Scripts::Runtime::Store {

class ParticleSystemGoal_FX : public engine::Behaviour {
public:
    static constexpr int BUFFER = 50;

    engine::Transform* Target() const { return _target.Get(); }
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    void RestTarget();

    engine::Ref<quorvel::Runtime::IntObject> _targetCurrency;
    engine::Ref<engine::Transform> _target;
    engine::Ref<engine::ParticleSystem> _particleSystem1;
    std::array<engine::Particle, BUFFER> _array1{};
    engine::Vector3 _targetScale{1, 1, 1};
};

class FadeInGloss : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::ParticleSystem> _ps;
    float _delay = 0;
    int _tween = 0;
};

} // namespace Game::Scripts::Runtime::Store
