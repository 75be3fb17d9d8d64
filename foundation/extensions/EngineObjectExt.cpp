/*
 * Forwards delayed destruction to the engine, keeping its Object header out of callers.
 */
#include "foundation/extensions/EngineObjectExt.h"

#include "engine/core/Object.h"

namespace quorvel::Extensions {

void EngineObjectExt::Destroy(engine::Object* object, float delay) {
    engine::Object::Destroy(object, delay);
}

} // namespace quorvel::Extensions
