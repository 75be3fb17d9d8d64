// An enemy's role: on death its outline goes off and its alive effect stops.
#pragma once

#include "engine/render/ParticleSystem.h"
#include "game/characters/EntityBase.h"

namespace Game::Characters {

// Read by the death analysis only.
enum class EnemyType { Regural = 0, Boss = 1, BonusMob = 2 };

class Enemy : public EntityBase {
public:
    EnemyType EntityType() const { return _entityType; }

    void InitEntity() override {}
    void OnDeath(const DamageResult& cause) override;

private:
    QUORVEL_REFLECTED
    EnemyType _entityType = EnemyType::Regural;
    engine::Ref<engine::Behaviour> _outlineScript;
    engine::Ref<engine::ParticleSystem> _aliveParticles;
};

} // namespace Game::Characters
