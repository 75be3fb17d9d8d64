// Bounds helpers.
#pragma once

#include "engine/math/Bounds.h"

namespace quorvel::Extensions {

class BoundsExt {
public:
    // `bounds` contains both corners of `other`.
    static bool Encapsulates(const engine::Bounds& bounds, const engine::Bounds& other) {
        return bounds.Contains(other.Min()) && bounds.Contains(other.Max());
    }
};

} // namespace quorvel::Extensions
