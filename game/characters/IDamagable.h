// Whatever can be hurt: characters through their damage module, hazards and props through small
// implementations of their own. Implemented by components only.
#pragma once

namespace Game::Characters {

class Team;
struct Damage;
struct DamageResult;

class IDamagable {
public:
    virtual Team* GetTeam() const = 0;
    // Speed the velocity check of a dealer compares (metres per second).
    virtual float Velocity() const = 0;
    // True when the damage was applied; `result` then says what it did.
    virtual bool TakeDamage(const Damage& damage, DamageResult& result) = 0;
    virtual bool Dead() const = 0;
    virtual bool TriggerSplashParticle() const = 0;

protected:
    ~IDamagable() = default;
};

} // namespace Game::Characters
