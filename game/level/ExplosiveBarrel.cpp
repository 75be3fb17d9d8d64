/*
 * Runs the barrel from first hit to blast. TakeDamage accepts one hit, plays the effects, hides
 * the barrel and schedules Blast, which damages or pushes what it finds in the radius. The
 * _pending and _dead flags together refuse further hits from that first one on. Because a
 * neighbouring barrel hit by Blast only schedules its own, a chain of barrels spreads through
 * delayed calls rather than nested ones.
 */
#include "game/level/ExplosiveBarrel.h"

#include "audio/AudioEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/timers/DelayedCall.h"
#include "game/characters/Damage.h"

namespace Game::Scripts::Runtime::Level {

void ExplosiveBarrel::Start() {
    if (!_damageDealer) _damageDealer = gameObject().GetComponent<Characters::DamageDealer>();
    if (auto* dealer = _damageDealer.Get()) dealer->owner = this;
}

void ExplosiveBarrel::OnDestroy() {
    // The blast waits on the shared delayed-call host, which outlives the level.
    if (_blast) quorvel::Runtime::DelayedCall::Engine().StopRoutine(_blast);
}

// Goes through TakeDamage, so the delay applies here as well, and a barrel already set off ignores
// the call.
void ExplosiveBarrel::Explode() {
    Characters::DamageResult result;
    TakeDamage(Characters::Damage::Max, result);
}

bool ExplosiveBarrel::TakeDamage(const Characters::Damage& damage, Characters::DamageResult& result) {
    // Set off once: further hits while the blast is pending are refused too.
    if (_dead || _pending) {
        result = Characters::DamageResult();
        return false;
    }
    _pending = true;
    // The callback holds a reference and looks the barrel up again when the delay ends, so it does
    // nothing if the barrel is gone by then.
    engine::Ref<ExplosiveBarrel> self(this);
    _blast = quorvel::Runtime::DelayedCall::WaitForSeconds(_explosionDelay, [self] {
        if (ExplosiveBarrel* barrel = self.Get()) barrel->Blast();
    });
    if (auto* audio = _audioEvent.Get()) audio->Invoke();
    Characters::ShakeCamera(_cameraShake);
    if (auto* pool = _explosionParticles.Get()) {
        quorvel::Runtime::PoolableParticle& flash = pool->Get(nullptr);
        flash.transform().SetPosition(transform().Position());
        if (engine::ParticleSystem* system = flash.ParticleSystem()) system->Play();
    }
    gameObject().SetActive(false);
    result = Characters::DamageResult(damage, true, nullptr);
    return true;
}

void ExplosiveBarrel::Blast() {
    // The delayed call has fired, so the handle is cleared and OnDestroy has nothing left to stop.
    _blast = {};
    const engine::Vector3 centre = transform().Position();
    const int found = engine::Physics::OverlapSphereNonAlloc(
        centre, _radius, _collidersBuffer, _explosionLayer, engine::QueryTriggerInteraction::Collide);
    Characters::DamageDealer* dealer = _damageDealer.Get();
    // The dealer's knockback is the blast's strength, switched on or not.
    const float force = dealer ? dealer->knockback.value : 0.0f;
    for (int i = 0; i < found && i < BUFFER_SIZE; ++i) {
        // A hurt victim may take others with it: look each collider up again.
        engine::Ref<engine::Collider> collider(_collidersBuffer[size_t(i)]);
        // The slot is emptied as it is read, so the buffer keeps no raw pointers to colliders that
        // may be destroyed later.
        _collidersBuffer[size_t(i)] = nullptr;
        if (!collider) continue;
        if (dealer && dealer->TryDealDamage(*collider)) continue;
        // Dealing damage can destroy the collider even when it returns false, hence the second
        // check before its body is used.
        if (!collider) continue;
        if (engine::Rigidbody* body = collider->AttachedRigidbody())
            body->AddExplosionForce(force, centre, _radius, _upwardsModifier);
    }
    // _pending stays set through the loop, so a hit that comes back to this barrel during its own
    // blast cannot schedule another.
    _pending = false;
    _dead = true;
}

} // namespace Game::Scripts::Runtime::Level
