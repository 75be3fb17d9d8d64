/*
 * Maps a generator's draws to a float or a bool; the float is computed in double and narrowed
 * last.
 */
#include "foundation/extensions/RandomExt.h"

#include "engine/platform/Random.h"

namespace quorvel::Extensions {

float RandomExt::NextFloat(engine::Random& generator, float min, float max) {
    return static_cast<float>(generator.NextDouble() * (static_cast<double>(max) - min) + min);
}

bool RandomExt::NextBool(engine::Random& generator) {
    return generator.Next() > 1073741823;
}

} // namespace quorvel::Extensions
