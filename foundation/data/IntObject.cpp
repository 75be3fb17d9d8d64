#include "foundation/data/IntObject.h"

#include "engine/math/Mathf.h"

namespace quorvel::Runtime {

bool IntObject::TrySetValue(int32_t value) {
    return DataObject::TrySetValue(engine::Mathf::Clamp(value, _minValue, _maxValue));
}

} // namespace quorvel::Runtime
