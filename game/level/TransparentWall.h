// A see-through wall that sprays a little effect where something bumps into it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "foundation/particlepools/ParticlesPool.h"

namespace Game::Scripts::Runtime::Level {

class TransparentWall : public engine::Behaviour {
protected:
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    QUORVEL_REFLECTED
    engine::Ref<quorvel::Runtime::ParticlesPool> _collisionParticles;
};

// An editing aid: shows the lower `_height` fraction of a wall's bricks.
class BricksWall : public engine::Behaviour {
public:
    void UpdateHeight(float height);

private:
    QUORVEL_REFLECTED
    std::vector<engine::Ref<engine::GameObject>> _bricks;
    float _height = 1;
};

} // namespace Game::Scripts::Runtime::Level
