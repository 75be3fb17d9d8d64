// The settings singleton that brings a list of asset pools up with the other singletons and
// clears them when those are torn down.
#pragma once

#include "engine/core/Reflection.h"
#include "foundation/pools/PoolObject.h"
#include "foundation/singletons/SOSingleton.h"

#include <vector>

namespace quorvel::Runtime {

class PoolObjectGroup : public SOSingleton<PoolObjectGroup> {
public:
    // Init every listed pool; true (a second group still brings its own pools up).
    bool Initialize() override;
    // Destuct every listed pool; true.
    bool Destruct() override;

    const std::vector<engine::Ref<PoolObject<>>>& PoolObjects() const { return _poolObjects; }

private:
    QUORVEL_REFLECTED
    std::vector<engine::Ref<PoolObject<>>> _poolObjects;
};

} // namespace quorvel::Runtime
