// Layer mask helpers as the damage model and the queries read them.
#pragma once

#include "engine/math/LayerMask.h"

namespace quorvel::Extensions {

class LayerMaskExt {
public:
    // Setting bit (layer mod 32) leaves the mask unchanged.
    static bool ContainsLayer(engine::LayerMask mask, int layer);
    // The integer part of log2 of the mask: the index of a single-layer mask's layer (of its
    // highest layer when it holds several); −1 for an empty mask.
    static int GetSingleLayer(engine::LayerMask mask);
};

} // namespace quorvel::Extensions
