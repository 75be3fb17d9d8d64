/*
 * Clamps an integer write into the object's own bounds before the base class handles it, and
 * registers those bounds as reflected fields.
 */
#include "foundation/data/IntObject.h"

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"

namespace quorvel::Runtime {

bool IntObject::TrySetValue(int32_t value) {
    // With bounds 0 and 99, a write of 120 reaches the base as 99.
    return DataObject::TrySetValue(engine::Mathf::Clamp(value, _minValue, _maxValue));
}

} // namespace quorvel::Runtime

QUORVEL_TYPE_NAMED(quorvel::Runtime::IntObject, "IntObject") {
    type.Base<quorvel::Runtime::DataObject<int32_t>>()
        .Field<&quorvel::Runtime::IntObject::_minValue>("_minValue")
        .Field<&quorvel::Runtime::IntObject::_maxValue>("_maxValue");
}
