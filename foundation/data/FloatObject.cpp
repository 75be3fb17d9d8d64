/*
 * Keeps a float within bounds by clamping in TrySetValue before DataObject compares, stores and
 * notifies. The bound setters end in that same call, so a value pushed by new bounds also reaches
 * subscribers.
 */
#include "foundation/data/FloatObject.h"

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"

namespace quorvel::Runtime {

bool FloatObject::TrySetValue(float value) {
    return DataObject::TrySetValue(engine::Mathf::Clamp(value, _minValue, _maxValue));
}

float FloatObject::NormalizedValue() const {
    // Written negated so that NaN bounds also return 0, along with equal or reversed ones.
    if (!(_minValue < _maxValue)) return 0.0f;
    // Bounds 10 and 30 with value 15 give (7.5 - 5) / (15 - 5) = 0.25.
    float clamped = engine::Mathf::Clamp(_value, _minValue, _maxValue);
    // Halved so the span of the default bounds stays finite.
    float ratio = (clamped * 0.5f - _minValue * 0.5f) / (_maxValue * 0.5f - _minValue * 0.5f);
    return engine::Mathf::Clamp01(ratio);
}

void FloatObject::SetMinMax() {
    SetMinMax(DEFAULT_MIN, DEFAULT_MAX);
}

void FloatObject::SetMinMax(float min, float max) {
    _minValue = min;
    _maxValue = max;
    TrySetValue(_value);
}

void FloatObject::SetValues(float value, float min, float max) {
    // Both bounds must be set before the write, which clamps against them.
    _minValue = min;
    _maxValue = max;
    TrySetValue(value);
}

} // namespace quorvel::Runtime

QUORVEL_TYPE_NAMED(quorvel::Runtime::FloatObject, "FloatObject") {
    type.Base<quorvel::Runtime::DataObject<float>>()
        .Field<&quorvel::Runtime::FloatObject::_minValue>("_minValue")
        .Field<&quorvel::Runtime::FloatObject::_maxValue>("_maxValue");
}
