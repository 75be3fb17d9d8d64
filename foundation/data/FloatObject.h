// A decimal data object with bounds; every write is clamped into them first. Its normalized value
// (0..1 between the bounds) drives bars and sliders.
#pragma once

#include "foundation/data/DataObject.h"

#include <limits>

namespace quorvel::Runtime {

class FloatObject : public DataObject<float> {
public:
    static constexpr float DEFAULT_MIN = -std::numeric_limits<float>::max();
    static constexpr float DEFAULT_MAX = std::numeric_limits<float>::max();

    bool TrySetValue(float value) override;
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    // 0 when the bounds are reversed or equal.
    float NormalizedValue() const;

    // Bounds back to the defaults, then the current value again (clamped, notifying on change).
    void SetMinMax();
    void SetMinMax(float min, float max);
    void SetValues(float value, float min, float max);

private:
    QUORVEL_REFLECTED
    float _minValue = DEFAULT_MIN;
    float _maxValue = DEFAULT_MAX;
};

} // namespace quorvel::Runtime
