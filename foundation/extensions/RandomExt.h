// Helpers over a random generator: a float in a range and a fair coin.
#pragma once

namespace engine {
class Random;
}

namespace quorvel::Extensions {

class RandomExt {
public:
    // next double × (max − min) + min.
    static float NextFloat(engine::Random& generator, float min, float max);
    // True when the next integer is above 1073741823 (half of the generator's range).
    static bool NextBool(engine::Random& generator);
};

} // namespace quorvel::Extensions
