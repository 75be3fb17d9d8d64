/*
 * Remaps, clamps, interpolates and compares floats. ClampNoRef is the shared base: the ratio,
 * clamp and lerp functions all go through it.
 */
#include "foundation/extensions/SingleExt.h"

#include <algorithm>
#include <cmath>

namespace quorvel::Extensions {

float SingleExt::ToRatio(float value, float min, float max, float oldMin, float oldMax) {
    if (min > max || oldMin > oldMax) return 0;
    value = ClampNoRef(value, oldMin, oldMax);
    // Tested before the division, which would otherwise be 0 / 0.
    if (oldMax == oldMin) return min;
    // For example, 15 in 10 … 20 mapped onto 0 … 100 gives 0 + 5 / 10 × 100 = 50.
    float mapped = min + (value - oldMin) / (oldMax - oldMin) * (max - min);
    return ClampNoRef(mapped, min, max);
}

float SingleExt::To01Ratio(float value, float oldMin, float oldMax) {
    return ToRatio(value, 0, 1, oldMin, oldMax);
}

float SingleExt::Root(float x, float n) {
    // An n below 1 counts as 1 and returns x itself, which also keeps zero out of the division.
    return std::pow(x, 1.0f / std::max(n, 1.0f));
}

float SingleExt::Clamp(float& x, float min, float max) {
    return x = ClampNoRef(x, min, max);
}

float SingleExt::ClampNoRef(float x, float min, float max) {
    if (x < min) x = min;
    if (x > max) x = max;
    return x;
}

float SingleExt::Clamp01(float& x) {
    return Clamp(x, 0, 1);
}

bool SingleExt::InRange(float x, float min, float max) {
    // Half-open, so a value clamped to max is not in range: 1 fails for 0 … 1.
    return min <= x && x < max;
}

float SingleExt::Lerp(float& from, float to, float t) {
    return from = LerpNoRef(from, to, t);
}

float SingleExt::LerpNoRef(float from, float to, float t) {
    return from + (to - from) * ClampNoRef(t, 0, 1);
}

float SingleExt::ClosestPoint(float from, float a, float b) {
    return CloserToA(from, a, b) ? a : b;
}

bool SingleExt::CloserToA(float from, float a, float b) {
    return std::abs(a - from) < std::abs(b - from);
}

} // namespace quorvel::Extensions
