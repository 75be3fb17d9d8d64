/*
 * Turns contacts with colliders into damage. The trigger callbacks go through TryDealDamage, which
 * filters by owner, speed and team, and then DealDamage, which builds the Damage and gives
 * feedback only once the victim has accepted it. Awake has to run before the first hit, because it
 * indexes the authored team multipliers that DealDamage looks up. DealDamage repeats none of the
 * filters, so a direct caller can hurt allies or the wielder itself.
 */
#include "game/characters/DamageDealer.h"

#include "engine/core/GameObject.h"
#include "foundation/interactions/Hitbox.h"
#include "game/characters/SlowMotion.h"

namespace Game::Characters {

void DamageDealer::Awake() {
    _damageMultipliers.reserve(_multipliers.size());
    for (const DamageMultiplier& m : _multipliers) {
        const int key = m.team ? m.team->GetInstanceID() : 0;
        // emplace keeps the first entry and reports false for a repeated key, so two entries for
        // one team, or two without a team, throw here instead of one silently winning.
        if (!_damageMultipliers.emplace(key, m).second)
            throw DuplicateKeyError(m.team ? m.team->Name() : std::string("null"));
    }
}

void DamageDealer::OnTriggerEnter(engine::Collider& other) {
    if (_dealDamageOnTriggerEnter) TryDealDamage(other);
}

void DamageDealer::OnTriggerStay(engine::Collider& other) {
    if (_dealDamageOnTriggerStay) TryDealDamage(other);
}

bool DamageDealer::TryDealDamage(engine::Collider& other) {
    IDamagable* victim = nullptr;
    if (!quorvel::Runtime::Interactions::Hitbox::TryGetOwner(other.gameObject(), victim)) return false;
    IDamagable* wielder = owner.Get();
    // Checked on each contact, so a weapon stops hurting as soon as its wielder is dead or gone.
    if (!wielder || wielder->Dead()) return false;
    if (victim == wielder) return false;
    if (_useVelocityCheck) {
        if (_useDamagableVelocity) {
            // The two modes differ at the limit: with _minVelocity 10, a victim moving at exactly
            // 10 is not hurt, while a dealer's body moving at exactly 10 does hurt. Both tests are
            // negated, so a NaN speed is rejected too.
            if (!(victim->Velocity() > _minVelocity)) return false;
        } else {
            engine::Rigidbody* body = _rigidbody.Get();
            // With the check on, a missing rigidbody rejects the hit; it does not waive the speed
            // rule.
            if (!body || !(body->Velocity().Magnitude() >= _minVelocity)) return false;
        }
    }
    // A wielder without a team skips the ally test and can hurt anyone but itself.
    if (Team* team = wielder->GetTeam(); team && team->IsAlly(victim->GetTeam())) return false;
    return DealDamage(*victim, other);
}

bool DamageDealer::DealDamage(IDamagable& victim, engine::Collider& other) {
    float teamFactor = 1;
    if (Team* team = victim.GetTeam())
        if (auto it = _damageMultipliers.find(team->GetInstanceID()); it != _damageMultipliers.end())
            teamFactor = it->second.multiplier;
    Damage hit;
    // For example, damage 20, weapon multiplier 1.5 and a team entry of 0.5 give 15. A victim
    // without a team or without an entry keeps the factor 1.
    hit.value = teamFactor * damage * multiplier;
    // This is the position of the collider's transform, not the exact point of contact.
    hit.point = other.transform().Position();
    hit.knockback = knockback.enabled ? knockback.value : 0.0f;
    hit.detachBodyparts = _detachBodyparts;
    hit.damageDealer = this;
    hit.turnOffBalance = _turnOffRagdollBalance;
    DamageResult result;
    // A refused hit ends here, with no event, splash, slow motion, sound, vibration or shake.
    if (!victim.TakeDamage(hit, result)) return false;
    onDamage.Invoke(result);
    if (_hitParticles.enabled && victim.TriggerSplashParticle())
        if (quorvel::Runtime::ParticlesPool* pool = _hitParticles.value.Get()) {
            quorvel::Runtime::PoolableParticle& splash = pool->Get(nullptr);
            const engine::Vector3 at = other.transform().Position();
            // Faces from the struck collider back towards the dealer.
            engine::Quaternion look = engine::Quaternion::LookRotation(transform().Position() - at);
            splash.transform().SetPosition(at);
            splash.transform().SetRotation(_invertParticlesRotation ? look.Inverse() : look);
            if (engine::ParticleSystem* system = splash.ParticleSystem()) system->Play();
        }
    // A dealer without a team (a loose hazard) never slows time down.
    IDamagable* wielder = owner.Get();
    // TakeDamage and the onDamage listeners have run since the contact was checked, so the owner
    // is resolved again and may be missing by now.
    Team* ownTeam = wielder ? wielder->GetTeam() : nullptr;
    if (_useSlowmo && ownTeam && !ownTeam->IsSlowMoAlly(victim.GetTeam())) {
        // The factor stays 1 if the option is off or its asset is missing. A duration of 0.4 with
        // a factor of 0.5 lasts 0.2.
        float m = 1;
        if (_slowmoMult.enabled)
            if (quorvel::Runtime::FloatObject* mult = _slowmoMult.value.Get()) m = mult->Value();
        SlowMotion::Begin(_slowmoCurve, _slowmoDur * m);
    }
    PlayAudio(_onDamageAudio);
    PlayHaptic(_onHitHaptic);
    ShakeCamera(_cameraShake);
    return true;
}

void CharacterBodyDamage::Awake() {
    // Done in Awake so that the dealer has its owner before contacts arrive; it replaces any owner
    // set earlier.
    if (DamageDealer* dealer = _damageDealer.Get()) dealer->owner = DamagableRef(_damagableCharacter.Get());
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::DamageMultiplier, "DamageMultiplier") {
    using Game::Characters::DamageMultiplier;
    type.Field<&DamageMultiplier::team>("team").Field<&DamageMultiplier::multiplier>("multiplier");
}

QUORVEL_TYPE_NAMED(Game::Characters::DamageDealer, "DamageDealer") {
    using Game::Characters::DamageDealer;
    // multiplier, owner and _damageMultipliers are not registered here: they are filled in while
    // the game runs.
    type.Base<engine::Behaviour>()
        .Field<&DamageDealer::damage>("damage")
        .Field<&DamageDealer::knockback>("knockback")
        .Field<&DamageDealer::_detachBodyparts>("_detachBodyparts")
        .Field<&DamageDealer::_turnOffRagdollBalance>("_turnOffRagdollBalance")
        .Field<&DamageDealer::_multipliers>("_multipliers")
        .Field<&DamageDealer::_useVelocityCheck>("_useVelocityCheck")
        .Field<&DamageDealer::_useDamagableVelocity>("_useDamagableVelocity")
        .Field<&DamageDealer::_rigidbody>("_rigidbody")
        .Field<&DamageDealer::_minVelocity>("_minVelocity")
        .Field<&DamageDealer::_useSlowmo>("_useSlowmo")
        .Field<&DamageDealer::_slowmoDur>("_slowmoDur")
        .Field<&DamageDealer::_slowmoCurve>("_slowmoCurve")
        .Field<&DamageDealer::_slowmoMult>("_slowmoMult")
        .Field<&DamageDealer::_onHitHaptic>("_onHitHaptic")
        .Field<&DamageDealer::_hitParticles>("_hitParticles")
        .Field<&DamageDealer::_invertParticlesRotation>("_invertParticlesRotation")
        .Field<&DamageDealer::_onDamageAudio>("_onDamageAudio")
        .Field<&DamageDealer::_cameraShake>("_cameraShake")
        .Field<&DamageDealer::_dealDamageOnTriggerEnter>("_dealDamageOnTriggerEnter")
        .Field<&DamageDealer::_dealDamageOnTriggerStay>("_dealDamageOnTriggerStay");
}

QUORVEL_TYPE_NAMED(Game::Characters::CharacterBodyDamage, "CharacterBodyDamage") {
    using Game::Characters::CharacterBodyDamage;
    type.Base<engine::Behaviour>()
        .Field<&CharacterBodyDamage::_damagableCharacter>("_damagableCharacter")
        .Field<&CharacterBodyDamage::_damageDealer>("_damageDealer");
}
