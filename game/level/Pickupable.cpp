/*
 * Runs a pickup's motion and its single payout. Awake records the resting position, OnEnable
 * starts both tweens from it and OnDisable cancels them, while Pickup pays out and then switches
 * the object off.
 */
#include "game/level/Pickupable.h"

#include "audio/AudioEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts::Runtime::Level {

void Pickupable::Awake() {
    _spawnPos = transform().Position();
}

void Pickupable::OnEnable() {
    // A bob cancelled midway leaves the object above its spot; without this reset the next one
    // would start from that height and travel less than _upTweenHeight.
    transform().SetPosition(_spawnPos);
    engine::Tweens::Move(gameObject(), _spawnPos + engine::Vector3::Up() * _upTweenHeight, _upTweenDur)
        .SetEase(_upTweenType)
        .SetLoopPingPong();
    engine::Tweens::Spin(gameObject(), engine::Vector3::Up(), 360, _rotationTweenDur).SetLoops(-1);
}

void Pickupable::OnDisable() {
    engine::Tweens::Cancel(gameObject());
}

void Pickupable::Pickup() {
    // A second touch in the step that took it finds it gone.
    if (!gameObject().ActiveInHierarchy()) return;
    if (_currency.enabled)
        if (auto* counter = _currency.value.Get()) counter->SetValue(counter->Value() + _amount);
    if (_pickupParticles.enabled)
        if (auto* pool = _pickupParticles.value.Get()) {
            quorvel::Runtime::PoolableParticle& flash = pool->Get(nullptr);
            // Without an emit spot the flash appears at the pickup itself, wherever the bob has
            // carried it.
            const engine::Transform* spot = _particleEmitSpot.Get();
            flash.transform().SetPosition(spot ? spot->Position() : transform().Position());
            if (engine::ParticleSystem* system = flash.ParticleSystem()) system->Play();
        }
    if (_pickupAudio.enabled)
        if (auto* audio = _pickupAudio.value.Get()) audio->Invoke();
    // This is the state the check at the top tests, so it is what limits the payout to one touch.
    gameObject().SetActive(false);
}

} // namespace Game::Scripts::Runtime::Level
