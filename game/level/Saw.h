// A spinning saw: hurts whoever touches it through the dealer on its own object and cannot be
// hurt itself. Deaths it deals are told apart by that dealer's owner.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "game/characters/IDamagable.h"
#include "game/characters/Team.h"

namespace Game::Scripts::Runtime::Level {

class Saw : public engine::Behaviour, public Characters::IDamagable {
public:
    Characters::Team* GetTeam() const override { return _team.Get(); }
    float Velocity() const override { return 0; }
    bool TakeDamage(const Characters::Damage& damage, Characters::DamageResult& result) override;
    bool Dead() const override { return false; }
    bool TriggerSplashParticle() const override { return false; }

protected:
    void Start() override;
    void Update() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::Transform> _model;
    float _rotationSpeed = 360;
    engine::Ref<Characters::Team> _team;
};

} // namespace Game::Scripts::Runtime::Level
