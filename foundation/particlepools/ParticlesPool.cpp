/*
 * Registers the pool type for content; `_pool` comes through its base.
 */
#include "foundation/particlepools/ParticlesPool.h"

QUORVEL_TYPE_NAMED(quorvel::Runtime::ParticlesPool, "ParticlesPool") {
    type.Base<quorvel::Runtime::PoolObject<quorvel::Runtime::PoolableParticle>>();
}
