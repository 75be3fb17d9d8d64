/*
 * Reads masks as unsigned 32-bit patterns, so bit 31 is treated like the rest.
 */
#include "foundation/extensions/LayerMaskExt.h"

#include <bit>
#include <cstdint>

namespace quorvel::Extensions {

bool LayerMaskExt::ContainsLayer(engine::LayerMask mask, int layer) {
    const uint32_t bits = static_cast<uint32_t>(mask.value);
    return (bits | (1u << (static_cast<uint32_t>(layer) & 31u))) == bits;
}

int LayerMaskExt::GetSingleLayer(engine::LayerMask mask) {
    const uint32_t bits = static_cast<uint32_t>(mask.value);
    // Bits 1 and 3 set leave 28 leading zeros, giving 3.
    return bits == 0 ? -1 : 31 - std::countl_zero(bits);
}

} // namespace quorvel::Extensions
