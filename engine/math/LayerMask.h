// A set of the 32 layers as a bit mask (bit i = layer i), used by physics queries, cameras and
// collision filtering. Layer names live in one process-wide table that content fills at load.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int LAYER_COUNT = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int value) : value(value) {}
    constexpr operator int() const { return value; }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < LAYER_COUNT && ((static_cast<unsigned>(value) >> layer) & 1u) != 0;
    }

    // Index of the named layer, -1 for an unknown or empty name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or an index out of range.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // False and no change for an index out of range. Defaults: 0 "Default", 1 "TransparentFX",
    // 2 "Ignore Raycast", 4 "Water", 5 "UI"; the others start empty.
    static bool SetLayerName(int layer, std::string_view name);
};

} // namespace engine
