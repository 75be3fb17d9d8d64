// What a designer sets for a pool kept in an asset: the prefab its copies are made from and how
// many may be handed out at once before the newest is recycled.
//
//     "_pool": {"_poolItem": {"$asset": "effects/Spark"}, "_maxSize": 20}
#pragma once

#include "engine/assets/Prefab.h"
#include "engine/core/Object.h"

namespace quorvel::Runtime {

struct PoolSettings {
    static constexpr int DEFAULT_SIZE = 200;
    engine::Ref<engine::Prefab> _poolItem;
    int _maxSize = DEFAULT_SIZE;
};

} // namespace quorvel::Runtime
