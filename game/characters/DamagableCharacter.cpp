/*
 * Turns hits into health loss, knockback, notifications and death, with TakeDamage as the common
 * path: Die() sends it a lethal hit and Heal() a negative one. An accepted hit opens the
 * invincibility window, changes health, pushes the hips, lets the post-processors rewrite the
 * result, then raises onDamage and, at zero health or less, calls Die(result). _invincible and
 * _dead both block hits; death leaves _invincible set with the timer stopped, and Revive clears
 * both flags before healing. A character without a ragdoll still takes damage and dies, only
 * without the physical effects.
 */
#include "game/characters/DamagableCharacter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "foundation/extensions/LayerMaskExt.h"
#include "foundation/interactions/Hitbox.h"
#include "game/characters/ActiveRagdoll.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game::Characters {

void DamagableCharacter::OnAfterDeserialize() {
    // The maximum is settled first because it bounds the health: a loaded maxHealth of -5 becomes
    // 0 and takes health to 0 with it, while a health of 150 with a maximum of 100 becomes 100.
    maxHealth = std::clamp(maxHealth, 0.0f, std::numeric_limits<float>::max());
    health = std::clamp(health, 0.0f, maxHealth);
}

void DamagableCharacter::Init() {
    if (engine::Renderer* body = owner->Renderer()) _defaultMaterial = body->GetMaterial();
    _invincibilityTimer =
        quorvel::Runtime::TimedEvent(this, _invincibilityTime, [this] { OnInvincibilityOver(); });
    for (auto* hitbox : gameObject().GetComponentsInChildren<quorvel::Runtime::Interactions::Hitbox>())
        hitbox->SetOwner(this);
}

void DamagableCharacter::OnInvincibilityOver() {
    _invincible = false;
    // Balance comes back at the end of the window whether or not the hit had turned it off.
    if (ActiveRagdoll* body = ragdoll()) body->SetUseBalance(true);
}

float DamagableCharacter::Velocity() const {
    ActiveRagdoll* body = ragdoll();
    engine::Rigidbody* hips = body ? body->PhysicsHips() : nullptr;
    return hips ? hips->Velocity().Magnitude() : 0.0f;
}

float DamagableCharacter::NormalizedHealth() const {
    // Keeps the division below away from zero. Health above the maximum, such as 150 of 100, reads
    // as 1.
    if (maxHealth <= 0) return 0;
    return std::clamp(health / maxHealth, 0.0f, 1.0f);
}

int DamagableCharacter::DeadBodyLayer() const {
    return quorvel::Extensions::LayerMaskExt::GetSingleLayer(_bodypartLayer);
}

engine::Vector3 DamagableCharacter::HipsPosition() const {
    ActiveRagdoll* body = ragdoll();
    engine::Rigidbody* hips = body ? body->PhysicsHips() : nullptr;
    return hips ? hips->transform().Position() : transform().Position();
}

bool DamagableCharacter::TakeDamage(const Damage& damage, DamageResult& result) {
    // Reset up front, so a refused hit hands back an empty result rather than whatever the caller
    // passed in.
    result = DamageResult();
    if (_invincible || _dead) return false;
    // A broken number would leave the health unable to reach zero, or spread into the body.
    if (!std::isfinite(damage.value) || !std::isfinite(damage.knockback) || !std::isfinite(damage.point.x) ||
        !std::isfinite(damage.point.y) || !std::isfinite(damage.point.z)) {
        engine::Log::Error("DamagableCharacter refused a damage with a number that is not finite.", this);
        return false;
    }
    ActiveRagdoll* body = ragdoll();
    if (damage.turnOffBalance && body) body->SetUseBalance(false);
    // BecameInvincible leaves the timer stopped, so without the Start that follows the
    // invincibility would not end. The flag is already up when post-processors and listeners run,
    // so a hit they deal back to this character is refused.
    BecameInvincible();
    _invincibilityTimer.Start();
    health -= damage.value;
    if (body)
        if (engine::Rigidbody* hips = body->PhysicsHips())
            hips->AddForce(damage.GetKnockbackForce(hips->transform().Position()),
                           engine::ForceMode::Impulse);
    PlayAudio(_damageAudio);
    // Fixed before the callbacks run: with 30 health and a hit of 50, left is -20 and the
    // character dies even if a post-processor clears causeOfDeath or a listener changes health.
    const float left = health;
    result = DamageResult(damage, left <= 0, this);
    // Each post-processor receives what the one before it returned; onDamage and Die get only the
    // final result.
    for (size_t i = 0; i < _damagePostprocessors.size(); ++i)
        result = _damagePostprocessors[i](result);
    onDamage.Invoke(result);
    if (left <= 0) Die(result);
    return true;
}

void DamagableCharacter::BecameInvincible() {
    _invincible = true;
    _invincibilityTimer.Stop();
}

void DamagableCharacter::Die() {
    if (_invincible) return;
    Damage lethal;
    // One above the remaining health: at 40 the hit is 41 and leaves -1, which passes the death
    // test in TakeDamage.
    lethal.value = health + 1;
    lethal.point = HipsPosition();
    DamageResult ignored;
    TakeDamage(lethal, ignored);
}

void DamagableCharacter::Die(const DamageResult& result) {
    if (_dead) return;
    health = 0;
    // A timer left running would call OnInvincibilityOver, which clears the invincibility and
    // gives the dead body its balance back.
    _invincibilityTimer.Stop();
    _invincible = true;
    ActiveRagdoll* body = ragdoll();
    if (body) {
        body->SetUseBalance(false);
        body->SetAlignToAnimations(false);
    }
    onDeath.Invoke(result);
    SetBonesLayer(_bodypartLayer);
    if (body)
        for (BodyPart* part : body->GetAllBodyparts())
            part->DisableAngularDrive();
    PlayDeathParticles();
    PlayAudio(_deathAudio);
    PlayHaptic(_onDeathHaptic);
    _dead = true;
}

void DamagableCharacter::Heal() {
    health = 0;
    Damage heal;
    heal.value = -maxHealth;
    DamageResult ignored;
    TakeDamage(heal, ignored);
}

void DamagableCharacter::Revive() {
    if (!_dead) return;
    // Both flags must drop before Heal, which works through TakeDamage and would be refused while
    // either is set. With a maxHealth of 100, health then goes from 0 to 0 - (-100) = 100, a new
    // invincibility window opens and onDamage is raised.
    _invincible = false;
    _dead = false;
    Heal();
    ActiveRagdoll* body = ragdoll();
    if (body) {
        body->SetUseBalance(true);
        body->SetAlignToAnimations(true);
    }
    SetBonesLayer(_aliveLayer);
    if (engine::Renderer* renderer = owner ? owner->Renderer() : nullptr)
        if (engine::Material* material = _defaultMaterial.Get()) renderer->SetMaterial(material);
    if (body)
        for (BodyPart* part : body->GetAllBodyparts())
            part->ResetAngularDrive();
    // Raised once health, layer, material and drives are back, so a listener can still paint over
    // the material restored above.
    onRevive.Invoke();
}

void DamagableCharacter::AddDamagePostprocessor(Damage::Postprocessor postprocessor) {
    _damagePostprocessors.push_back(std::move(postprocessor));
}

void DamagableCharacter::SetBonesLayer(engine::LayerMask mask) {
    int layer = quorvel::Extensions::LayerMaskExt::GetSingleLayer(mask);
    ActiveRagdoll* body = ragdoll();
    // A negative layer number leaves the bones on the layer they already have.
    if (layer < 0 || !body) return;
    for (const auto& [bone, node] : body->GetAllBones())
        if (engine::Transform* t = node.Get()) t->gameObject().SetLayer(layer);
}

void DamagableCharacter::PlayDeathParticles() {
    if (!_deathParticle.enabled) return;
    quorvel::Runtime::ParticlesPool* pool = _deathParticle.value.Get();
    if (!pool) return;
    quorvel::Runtime::PoolableParticle& particle = pool->Get();
    particle.transform().SetPosition(HipsPosition());
    if (engine::ParticleSystem* system = particle.ParticleSystem()) system->Play();
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::DamagableCharacter, "DamagableCharacter") {
    using Game::Characters::DamagableCharacter;
    // Die has two overloads, so the cast in this chain picks the one without arguments.
    type.Base<Game::Characters::CharacterModuleBase>()
        .Field<&DamagableCharacter::health>("health")
        .Field<&DamagableCharacter::maxHealth>("maxHealth")
        .Field<&DamagableCharacter::_invincibilityTime>("_invincibilityTime")
        .Field<&DamagableCharacter::_bodypartLayer>("_bodypartLayer")
        .Field<&DamagableCharacter::_aliveLayer>("_aliveLayer")
        .Field<&DamagableCharacter::_onDeathHaptic>("_onDeathHaptic")
        .Field<&DamagableCharacter::_team>("_team")
        .Field<&DamagableCharacter::_deathParticle>("_deathParticle")
        .Field<&DamagableCharacter::_triggerSplash>("_triggerSplash")
        .Field<&DamagableCharacter::_damageAudio>("_damageAudio")
        .Field<&DamagableCharacter::_deathAudio>("_deathAudio")
        .Method<&DamagableCharacter::Heal>("Heal")
        .Method<static_cast<void (DamagableCharacter::*)()>(&DamagableCharacter::Die)>("Die")
        .Method<&DamagableCharacter::Revive>("Revive");
}
