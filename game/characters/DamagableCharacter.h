// A character's health: takes hits, opens a short invincibility window after each, dies (limp
// body on the dead-body layer, effects) and revives. Role modules and the health bar listen to
// its notifications; post-processors (the body-part detacher) rewrite each outcome first.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/LayerMask.h"
#include "engine/render/Material.h"
#include "foundation/extensions/Optional.h"
#include "foundation/particlepools/ParticlesPool.h"
#include "foundation/timers/TimedEvent.h"
#include "game/characters/CharacterModuleBase.h"
#include "game/characters/Damage.h"
#include "game/characters/Feedback.h"
#include "game/characters/IDamagable.h"
#include "game/characters/Team.h"

#include <string>
#include <vector>

namespace Game::Characters {

using ParticlesPoolRef = quorvel::Extensions::Optional<engine::Ref<quorvel::Runtime::ParticlesPool>>;

class DamagableCharacter : public CharacterModuleBase, public IDamagable {
public:
    static constexpr float DEFAULT_MAX_HEALTH = 100;

    float health = DEFAULT_MAX_HEALTH;
    float maxHealth = DEFAULT_MAX_HEALTH;

    engine::Event<const DamageResult&> onDamage;
    engine::Event<const DamageResult&> onDeath;
    engine::Event<> onRevive;

    Team* GetTeam() const override { return _team.Get(); }
    float Velocity() const override;
    bool TakeDamage(const Damage& damage, DamageResult& result) override;
    bool Dead() const override { return _dead; }
    bool TriggerSplashParticle() const override { return _triggerSplash; }

    float NormalizedHealth() const;
    int DeadBodyLayer() const;
    bool Invincible() const { return _invincible; }

    void Heal();
    // A hit of one more than the health left, at the hips; nothing while invincible.
    void Die();
    void Die(const DamageResult& result);
    void Revive();
    // Invincible until the timer runs out, or for good when nobody starts it again.
    void BecameInvincible();
    void AddDamagePostprocessor(Damage::Postprocessor postprocessor);
    void SetBonesLayer(engine::LayerMask mask);
    void PlayDeathParticles();

protected:
    void Init() override;
    void OnAfterDeserialize() override;

private:
    QUORVEL_REFLECTED
    void OnInvincibilityOver();
    engine::Vector3 HipsPosition() const;

    float _invincibilityTime = 0.1f;
    engine::LayerMask _bodypartLayer;
    engine::LayerMask _aliveLayer;
    engine::HapticPattern _onDeathHaptic = engine::HapticPattern::HeavyImpact;
    engine::Ref<Team> _team;
    ParticlesPoolRef _deathParticle;
    bool _triggerSplash = true;
    AudioEventRef _damageAudio;
    AudioEventRef _deathAudio;
    std::vector<Damage::Postprocessor> _damagePostprocessors;
    quorvel::Runtime::TimedEvent _invincibilityTimer;
    bool _invincible = false;
    engine::Ref<engine::Material> _defaultMaterial;
    bool _dead = false;
};

} // namespace Game::Characters
