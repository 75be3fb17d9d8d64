// The physical weapon a hand holds: a rigid body hung from the hand by a joint, with a damage
// dealer as its blade. The launcher pushes its body, so it is also how the hero moves. A bloody
// hit makes the blade drip for a while.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/timers/TimedEvent.h"
#include "game/characters/DamageDealer.h"
#include "game/weapons/Hand.h"
#include "game/weapons/WeaponStatsOverride.h"

namespace Game::Characters {

class WeaponComponent : public engine::Behaviour {
public:
    engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    Game::Characters::DamageDealer* DamageDealer() const { return _damageDealer.Get(); }
    engine::MeshFilter* MeshFilter() const { return _meshFilter.Get(); }
    engine::Joint* Joint() const { return _joint.Get(); }
    // Whether the blade drips now (the last drops may still be falling after it stops).
    bool Dripping() const { return _dripping; }

    // Fills the empty part references from the object (also done when it wakes).
    void ResolveParts();
    void Equip(DamagableCharacter* owner, const Hand& hand);
    void ApplyOverride(const WeaponStatsOverride& o);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    void OnDamage(const DamageResult& result);
    void SetDripping(bool on);

    engine::Ref<Game::Characters::DamageDealer> _damageDealer;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Joint> _joint;
    engine::Ref<engine::ParticleSystem> _drippingBlood;
    float _drippingDuration = 2;
    engine::Ref<engine::Renderer> _renderer;
    engine::Ref<engine::MeshFilter> _meshFilter;
    quorvel::Runtime::TimedEvent _bloodDisable;
    uint64_t _onDamageToken = 0;
    bool _dripping = false;
};

} // namespace Game::Characters
