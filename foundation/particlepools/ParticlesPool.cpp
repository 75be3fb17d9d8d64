#include "foundation/particlepools/ParticlesPool.h"

QUORVEL_TYPE_NAMED(quorvel::Runtime::PoolObject<quorvel::Runtime::PoolableParticle>,
                   "PoolObject<PoolableParticle>") {
    type.Base<quorvel::Runtime::PoolObject<>>();
    quorvel::Runtime::PoolObject<quorvel::Runtime::PoolableParticle>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(quorvel::Runtime::ParticlesPool, "ParticlesPool") {
    type.Base<quorvel::Runtime::PoolObject<quorvel::Runtime::PoolableParticle>>();
}
