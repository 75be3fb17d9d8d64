// Integer helpers: clamping (into an index range, a range, at zero), half-open range tests and
// mapping a running value onto a repeating index. Ref forms change their argument and return it.
#pragma once

#include <cstddef>

namespace quorvel::Extensions {

class IntegerExt {
public:
    // Into 0 … max(length − 1, 0); a length of 0 gives 0.
    static int ClampAsIndex(int& i, int length);
    static int ClampAsIndexNoRef(int i, int length);
    template <typename C> static int ClampAsIndex(int& i, const C& collection) {
        return ClampAsIndex(i, static_cast<int>(collection.size()));
    }
    template <typename C> static int ClampAsIndexNoRef(int i, const C& collection) {
        return ClampAsIndexNoRef(i, static_cast<int>(collection.size()));
    }
    static int Clamp(int& i, int min, int max);
    static int ClampNoRef(int i, int min, int max);
    static int Clamp0(int& i);
    static int Clamp0NoRef(int i);
    static int Clamp0(int& i, int max);
    static int Clamp0NoRef(int i, int max);
    // min ≤ i < max.
    static bool InRange(int i, int min, int max);
    // floor(fmod(i / step, length)), the division in floating point; negative i stays negative.
    static int MapAsIndex(int i, int step, int length);
};

} // namespace quorvel::Extensions
