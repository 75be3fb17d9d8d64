// A whole-number data object (coins, keys, hammers, level numbers); every write is clamped into
// the asset's bounds before it is compared and stored.
#pragma once

#include "foundation/data/DataObject.h"

#include <cstdint>
#include <limits>

namespace quorvel::Runtime {

class IntObject : public DataObject<int32_t> {
public:
    bool TrySetValue(int32_t value) override;
    int32_t MinValue() const { return _minValue; }
    int32_t MaxValue() const { return _maxValue; }

private:
    QUORVEL_REFLECTED
    int32_t _minValue = std::numeric_limits<int32_t>::min();
    int32_t _maxValue = std::numeric_limits<int32_t>::max();
};

} // namespace quorvel::Runtime
