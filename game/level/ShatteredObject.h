// A whole model that breaks into physics shards when bumped (or, by type, when damaged): the
// shards fly away from the hit and can fade out and vanish after a while.
#pragma once

#include "audio/AudioEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "foundation/extensions/Optional.h"
#include "foundation/ragdoll/Ragdoll.h"
#include "game/characters/IDamagable.h"
#include "game/characters/Team.h"

#include <limits>
#include <vector>

namespace Game::Scripts::Runtime::Level {

enum class ShatterType { Collision = 0, Damage = 1 };

class ShatteredObject : public engine::Behaviour, public Characters::IDamagable {
public:
    // Without a team of its own it sides with no one, so every dealer may break it.
    Characters::Team* GetTeam() const override { return _team.enabled ? _team.value.Get() : nullptr; }
    float Velocity() const override { return std::numeric_limits<float>::infinity(); }
    bool TakeDamage(const Characters::Damage& damage, Characters::DamageResult& result) override;
    bool Dead() const override { return _dead; }
    bool TriggerSplashParticle() const override { return false; }

    void Shatter(float speed, const engine::Vector3& hitPoint);
    bool Shattered() const { return _shattered; }
    // Times it has broken; stays 1.
    int ShatterCount() const { return _shatterCount; }

protected:
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    QUORVEL_REFLECTED
    void Fade();

    ShatterType _type = ShatterType::Collision;
    engine::Ref<engine::Rigidbody> _mainRigidbody;
    engine::Ref<quorvel::Runtime::Other::Ragdoll> _shards;
    engine::Ref<engine::GameObject> _staticModel;
    float _breakForce = 50;
    quorvel::Extensions::Optional<float> _lifetime{true, 5.0f};
    engine::AnimationCurve _fadeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    quorvel::Extensions::Optional<engine::Ref<Characters::Team>> _team;
    quorvel::Extensions::Optional<engine::Ref<quorvel::Runtime::Audio::AudioEvent>> _audio;
    quorvel::Extensions::Optional<engine::LayerMask> _shatteredLayer;
    bool _dead = false;
    bool _shattered = false;
    int _shatterCount = 0;
    std::vector<engine::Ref<engine::Renderer>> _cachedPropertySetters;
    engine::MaterialPropertyBlock _block;
};

} // namespace Game::Scripts::Runtime::Level
