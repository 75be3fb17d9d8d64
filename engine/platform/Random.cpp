/*
 * Turns a 64-bit seed into two state words and derives every number from `NextBits`, so equal
 * seeds and equal call orders give equal sequences. The point methods use a varying number of
 * draws, so adding or removing a call shifts all later results.
 */
#include "engine/platform/Random.h"

#include <random>

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

Random::Random() : Random((static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()) {}

Random::Random(uint64_t seed) {
    // `SplitMix` advances `seed` by reference, so the second call gives a different word. The two
    // can't both be zero, a state `NextBits` could never leave.
    _state[0] = SplitMix(seed);
    _state[1] = SplitMix(seed);
}

// xorshift128+
uint64_t Random::NextBits() {
    uint64_t a = _state[0];
    const uint64_t b = _state[1];
    _state[0] = b;
    a ^= a << 23;
    _state[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
    return _state[1] + b;
}

// Keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 - 2^-53 and
// never 1.
double Random::NextDouble() {
    return static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
}

int Random::Next() {
    return static_cast<int>(NextDouble() * 2147483647.0);
}

int Random::Next(int minInclusive, int maxExclusive) {
    // An empty range returns without a draw, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // The range is 64-bit because `maxExclusive - minInclusive` can overflow an int. For `Next(3,
    // 7)` a draw of 0.6 gives 2.4, cut to 2, so 5.
    const int64_t range = static_cast<int64_t>(maxExclusive) - minInclusive;
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextDouble() * static_cast<double>(range)));
}

// Rejection sampling keeps the spread uniform with no trigonometry; on average under two tries
// for the circle and two for the sphere.
Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const float x = static_cast<float>(NextDouble() * 2.0 - 1.0);
        const float y = static_cast<float>(NextDouble() * 2.0 - 1.0);
        if (x * x + y * y < 1.0f) return Vector2(x, y);
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const float x = static_cast<float>(NextDouble() * 2.0 - 1.0);
        const float y = static_cast<float>(NextDouble() * 2.0 - 1.0);
        const float z = static_cast<float>(NextDouble() * 2.0 - 1.0);
        if (x * x + y * y + z * z < 1.0f) return Vector3(x, y, z);
    }
}

} // namespace engine
