/*
 * Switches off the signs of life of an enemy when it dies. EntityBase subscribes OnDeath to the
 * character's death event, so nothing has to be registered here.
 */
#include "game/characters/Enemy.h"

#include "engine/core/GameObject.h"

namespace Game::Characters {

void Enemy::OnDeath(const DamageResult& cause) {
    (void)cause;
    if (engine::Behaviour* outline = _outlineScript.Get()) outline->SetEnabled(false);
    // Deactivates the whole object, so anything else placed on it goes off too.
    if (engine::ParticleSystem* particles = _aliveParticles.Get()) particles->gameObject().SetActive(false);
}

} // namespace Game::Characters

QUORVEL_ENUM(Game::Characters::EnemyType, {{"Regural", 0}, {"Boss", 1}, {"BonusMob", 2}});

QUORVEL_TYPE_NAMED(Game::Characters::Enemy, "Enemy") {
    using Game::Characters::Enemy;
    type.Base<Game::Characters::EntityBase>()
        .Field<&Enemy::_entityType>("_entityType")
        .Field<&Enemy::_outlineScript>("_outlineScript")
        .Field<&Enemy::_aliveParticles>("_aliveParticles");
}
