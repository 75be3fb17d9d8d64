// Content registration of the pool template's instantiation for particles.
#include "foundation/particlepools/PoolableParticle.h"
#include "foundation/pools/PoolObject.h"

#include "engine/core/Reflection.h"

QUORVEL_TYPE_NAMED(quorvel::Runtime::PoolObject<quorvel::Runtime::PoolableParticle>,
                   "PoolObject<PoolableParticle>") {
    type.Base<quorvel::Runtime::PoolObject<>>();
    quorvel::Runtime::PoolObject<quorvel::Runtime::PoolableParticle>::RegisterFields(type);
}
