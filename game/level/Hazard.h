// A permanent level hazard (a saw, a press): it hurts through the dealer on its own object, so its
// team and kind travel with every hit, and it cannot be hurt itself.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "game/characters/IDamagable.h"
#include "game/characters/Team.h"

namespace Game::Scripts::Runtime::Level {

class Hazard : public engine::Behaviour, public Characters::IDamagable {
public:
    Characters::Team* GetTeam() const override { return _team.Get(); }
    float Velocity() const override { return 0; }
    bool TakeDamage(const Characters::Damage& damage, Characters::DamageResult& result) override;
    bool Dead() const override { return false; }
    bool TriggerSplashParticle() const override { return false; }

protected:
    // Makes this hazard the wielder of its own dealer.
    void Start() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<Characters::Team> _team;
};

} // namespace Game::Scripts::Runtime::Level
