// An asset pool of effects: callers take a particle, place it and play it (or let it play when
// activated); it returns itself when the effect ends.
//
//     {"type": "ParticlesPool", "fields": {"_pool": {"_poolItem": {"$asset": "effects/Blood"}, "_maxSize":
//     30}}}
#pragma once

#include "foundation/particlepools/PoolableParticle.h"
#include "foundation/pools/PoolObject.h"

namespace quorvel::Runtime {

class ParticlesPool : public PoolObject<PoolableParticle> {};

} // namespace quorvel::Runtime
