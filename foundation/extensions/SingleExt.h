// Float helpers: range remapping, roots, sign tests, clamping, interpolation and picking the
// closer of two values. Ref forms change their argument and return it.
#pragma once

namespace quorvel::Extensions {

class SingleExt {
public:
    // 0 when either range is reversed. Otherwise value is clamped into oldMin … oldMax, mapped
    // linearly onto min … max and clamped there; an empty old range maps everything to min.
    static float ToRatio(float value, float min, float max, float oldMin, float oldMax);
    static float To01Ratio(float value, float oldMin, float oldMax);
    // x to the power 1 / n, n at least 1.
    static float Root(float x, float n);

    static bool Negative(float x) { return x < 0; }
    static bool Positive(float x) { return x > 0; }
    static bool Zero(float x) { return x == 0; }
    static bool NegativeOrZero(float x) { return x <= 0; }
    static bool PositiveOrZero(float x) { return x >= 0; }

    static float Clamp(float& x, float min, float max);
    static float ClampNoRef(float x, float min, float max);
    static float Clamp01(float& x);
    // min ≤ x < max.
    static bool InRange(float x, float min, float max);
    // t clamped to 0 … 1.
    static float Lerp(float& from, float to, float t);
    static float LerpNoRef(float from, float to, float t);

    // a when it is strictly closer to `from` than b, else b (a tie gives b).
    static float ClosestPoint(float from, float a, float b);
    static bool CloserToA(float from, float a, float b);
};

} // namespace quorvel::Extensions
