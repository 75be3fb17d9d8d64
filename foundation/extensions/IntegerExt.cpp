#include "foundation/extensions/IntegerExt.h"

#include <algorithm>
#include <cmath>

namespace quorvel::Extensions {

int IntegerExt::ClampAsIndex(int& i, int length) {
    return i = ClampAsIndexNoRef(i, length);
}

int IntegerExt::ClampAsIndexNoRef(int i, int length) {
    return ClampNoRef(i, 0, std::max(length - 1, 0));
}

int IntegerExt::Clamp(int& i, int min, int max) {
    return i = ClampNoRef(i, min, max);
}

// Min first, then max: a reversed range gives max, never undefined behaviour.
int IntegerExt::ClampNoRef(int i, int min, int max) {
    if (i < min) i = min;
    if (i > max) i = max;
    return i;
}

int IntegerExt::Clamp0(int& i) {
    return i = Clamp0NoRef(i);
}

int IntegerExt::Clamp0NoRef(int i) {
    return std::max(i, 0);
}

int IntegerExt::Clamp0(int& i, int max) {
    return i = Clamp0NoRef(i, max);
}

int IntegerExt::Clamp0NoRef(int i, int max) {
    return ClampNoRef(i, 0, max);
}

bool IntegerExt::InRange(int i, int min, int max) {
    return min <= i && i < max;
}

int IntegerExt::MapAsIndex(int i, int step, int length) {
    // A zero step or length has no index to map to but the first.
    if (step == 0 || length == 0) return 0;
    float ratio = static_cast<float>(i) / static_cast<float>(step);
    return static_cast<int>(std::floor(std::fmod(ratio, static_cast<float>(length))));
}

} // namespace quorvel::Extensions
