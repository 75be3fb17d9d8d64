/*
 * Pulls live particles toward the on-screen counter of one currency and makes that counter swell
 * when they arrive, and separately fades a particle system's start colour in from transparent. The
 * goal effect looks its counter up once in Start, then LateUpdate steers the particles and eases
 * the counter's scale back.
 */
#include "game/economy/store/CoinEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"
#include "game/economy/store/Badges.h"

namespace Game::Scripts::Runtime::Store {

void ParticleSystemGoal_FX::Start() {
    if (_particleSystem1.Empty()) _particleSystem1 = GetComponent<engine::ParticleSystem>();
    // Takes the first counter bound to the same currency. The null test keeps a counter without a
    // currency from matching an effect that has none set either.
    for (auto* counter : engine::GameObject::FindObjectsOfType<UI::CurrencyCounterIdentifier>())
        if (counter->Currency() && counter->Currency() == _targetCurrency.Get()) {
            _target = &counter->transform();
            _targetScale = counter->transform().LocalScale();
            break;
        }
}

void ParticleSystemGoal_FX::LateUpdate() {
    engine::Transform* goal = _target.Get();
    engine::ParticleSystem* ps = _particleSystem1.Get();
    if (!goal || !ps) return;
    const engine::Vector3 to = goal->Position();
    const int count = ps->GetParticles(_array1.data(), BUFFER);
    bool arrived = false;
    for (int i = 0; i < count; ++i) {
        engine::Particle& p = _array1[static_cast<size_t>(i)];
        const float t = p.AgeFraction();
        // The pull grows with the cube of the particle's age: halfway through its life it covers
        // 0.125 of the remaining distance per frame, at the end all of it.
        p.position = p.position + (to - p.position) * engine::Mathf::Clamp01(t * t * t);
        // Compares squared lengths, so arrival means within about 0.32 units.
        if ((to - p.position).SqrMagnitude() < 0.1f) {
            p.remainingLifetime = 0;
            arrived = true;
        }
    }
    ps->SetParticles(_array1.data(), count);
    // Set from the stored scale and not the current one, so arrivals in quick succession don't
    // pile up. The easing below starts in the same frame: at 0.02 seconds it covers 0.4 of the
    // way, taking 1.7 down to 1.42.
    if (arrived) goal->SetLocalScale(_targetScale * 1.7f);
    const engine::Vector3 s = goal->LocalScale();
    goal->SetLocalScale(s + (_targetScale - s) * engine::Mathf::Clamp01(engine::Time::DeltaTime() * 20));
}

void ParticleSystemGoal_FX::RestTarget() {
    // An effect that never found its counter has nothing to put back.
    if (engine::Transform* goal = _target.Get()) goal->SetLocalScale({1, 1, 1});
}

void ParticleSystemGoal_FX::OnDisable() {
    RestTarget();
}
void ParticleSystemGoal_FX::OnDestroy() {
    RestTarget();
}

void FadeInGloss::OnEnable() {
    engine::ParticleSystem* ps = _ps.Get();
    if (!ps) return;
    // Made transparent right away, not when the tween starts, so the gloss doesn't show during
    // _delay.
    ps->SetStartColor({1, 1, 1, 0});
    engine::Ref<engine::ParticleSystem> ref(ps);
    _tween = engine::Tweens::Value(*ps, 0, 1, 0.5f,
                                   [ref](float a) {
                                       if (auto* p = ref.Get()) p->SetStartColor({1, 1, 1, a});
                                   })
                 .SetDelay(_delay)
                 .Id();
}

// Zero stands for no tween, so a second disable cancels nothing.
void FadeInGloss::OnDisable() {
    if (_tween) engine::Tweens::Cancel(_tween);
    _tween = 0;
}

} // namespace Game::Scripts::Runtime::Store

namespace St = Game::Scripts::Runtime::Store;

QUORVEL_TYPE_NAMED(St::ParticleSystemGoal_FX, "ParticleSystemGoal_FX") {
    type.Base<engine::Behaviour>()
        .Field<&St::ParticleSystemGoal_FX::_targetCurrency>("_targetCurrency")
        .Field<&St::ParticleSystemGoal_FX::_particleSystem1>("particleSystem1");
}
QUORVEL_TYPE_NAMED(St::FadeInGloss, "FadeInGloss") {
    type.Base<engine::Behaviour>().Field<&St::FadeInGloss::_ps>("_ps").Field<&St::FadeInGloss::_delay>(
        "_delay");
}
