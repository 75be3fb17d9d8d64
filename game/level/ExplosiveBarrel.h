// A barrel that any hit sets off: it vanishes with a bang and a flash, and a moment later hurts
// and pushes everything within its radius, which sets off the barrels near it in turn.
#pragma once

#include "audio/AudioEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/Collider.h"
#include "foundation/particlepools/ParticlesPool.h"
#include "game/characters/DamageDealer.h"
#include "game/characters/Feedback.h"
#include "game/characters/IDamagable.h"
#include "game/characters/Team.h"

#include <array>

namespace Game::Scripts::Runtime::Level {

class ExplosiveBarrel : public engine::Behaviour, public Characters::IDamagable {
public:
    static constexpr int BUFFER_SIZE = 50;

    Characters::Team* GetTeam() const override { return _team.Get(); }
    // Any dealer's speed test passes.
    float Velocity() const override { return 3.4028235e38f; }
    bool TakeDamage(const Characters::Damage& damage, Characters::DamageResult& result) override;
    bool Dead() const override { return _dead; }
    bool TriggerSplashParticle() const override { return false; }

    void Explode();
    // Set off, waiting for its blast.
    bool Pending() const { return _pending; }
    float Radius() const { return _radius; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    void Blast();

    engine::Ref<Characters::Team> _team;
    float _explosionDelay = 0.1f;
    float _radius = 3;
    engine::LayerMask _explosionLayer = -1;
    // Lifts the blast's centre below the barrel, so bodies are thrown up as well as away.
    float _upwardsModifier = 0;
    engine::Ref<quorvel::Runtime::ParticlesPool> _explosionParticles;
    engine::Ref<quorvel::Runtime::Audio::AudioEvent> _audioEvent;
    Characters::CameraShake _cameraShake;
    bool _dead = false;
    engine::Ref<Characters::DamageDealer> _damageDealer;
    std::array<engine::Collider*, BUFFER_SIZE> _collidersBuffer{};
    bool _pending = false;
    engine::RoutineHandle _blast;
};

} // namespace Game::Scripts::Runtime::Level
