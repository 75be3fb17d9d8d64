// A small seeded pseudo-random generator with the same results on every platform, so seeded
// runs and tests repeat exactly. Next is in 0 up to 2^31 - 1, Next(min, max) in min up to max,
// NextDouble in 0 up to 1; points spread evenly inside the unit circle or sphere (coin fly-outs,
// camera shake).
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

class Random {
public:
    // Seeded from the system's entropy source.
    Random();
    explicit Random(uint64_t seed);

    int Next();
    // min when max <= min.
    int Next(int minInclusive, int maxExclusive);
    double NextDouble();
    uint64_t NextBits();
    // Uniform over the area / volume, length below 1.
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();

private:
    uint64_t _state[2];
};

} // namespace engine
