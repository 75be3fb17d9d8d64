// Per-hand replacements for a weapon's dealer values, applied when the weapon is equipped.
#pragma once

#include "foundation/extensions/Optional.h"

namespace Game::Characters {

struct WeaponStatsOverride {
    quorvel::Extensions::Optional<float> damage;
    quorvel::Extensions::Optional<float> knockback;
    quorvel::Extensions::Optional<float> localScale;
};

} // namespace Game::Characters
