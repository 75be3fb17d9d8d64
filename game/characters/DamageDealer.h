// What hurts: a blade, an enemy's body, a saw, a press, a blast. On contact with a collider that
// leads (through its Hitbox) to something damagable, it checks who may hurt whom and how fast the
// blow must be, builds the Damage and hands it over; a landed hit can splash, slow time down,
// sound and vibrate.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/data/FloatObject.h"
#include "foundation/extensions/Optional.h"
#include "game/characters/DamagableCharacter.h"
#include "game/characters/Damage.h"
#include "game/characters/Feedback.h"
#include "game/characters/IDamagable.h"
#include "game/characters/Team.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Game::Characters {

struct DamageMultiplier {
    engine::Ref<Team> team;
    float multiplier = 1;
};

class DamageDealer : public engine::Behaviour {
public:
    using DamageCallback = std::function<void(const DamageResult&)>;

    float damage = 0;
    quorvel::Extensions::Optional<float> knockback;
    // Set by the weapons controller.
    float multiplier = 1;
    // Who wields the dealer; must be set before the first contact.
    DamagableRef owner;
    engine::Event<const DamageResult&> onDamage;

    bool TryDealDamage(engine::Collider& other);
    bool DealDamage(IDamagable& victim, engine::Collider& other);

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    QUORVEL_REFLECTED
    bool _detachBodyparts = true;
    bool _turnOffRagdollBalance = false;
    std::vector<DamageMultiplier> _multipliers;
    bool _useVelocityCheck = false;
    bool _useDamagableVelocity = false;
    engine::Ref<engine::Rigidbody> _rigidbody;
    float _minVelocity = 10;
    bool _useSlowmo = false;
    float _slowmoDur = 0;
    engine::AnimationCurve _slowmoCurve;
    quorvel::Extensions::Optional<engine::Ref<quorvel::Runtime::FloatObject>> _slowmoMult;
    engine::HapticPattern _onHitHaptic = engine::HapticPattern::MediumImpact;
    ParticlesPoolRef _hitParticles;
    bool _invertParticlesRotation = false;
    AudioEventRef _onDamageAudio;
    CameraShake _cameraShake;
    bool _dealDamageOnTriggerEnter = true;
    bool _dealDamageOnTriggerStay = false;
    // Keyed by the team asset's instance id.
    std::unordered_map<int, DamageMultiplier> _damageMultipliers;
};

// Lets a character's own body hit others: its dealer is wielded by the character's damage module.
class CharacterBodyDamage : public engine::Behaviour {
protected:
    void Awake() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<DamagableCharacter> _damagableCharacter;
    engine::Ref<DamageDealer> _damageDealer;
};

} // namespace Game::Characters
