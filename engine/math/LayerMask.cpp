/*
 * Translates between layer names and indices through one table of 32 strings, built on first use
 * and shared by the whole process. Lookups scan it from index 0, so a duplicated name resolves to
 * its lowest layer. Nothing here locks the table, so renames must not overlap with reads on other
 * threads.
 */
#include "engine/math/LayerMask.h"

#include <array>

namespace engine {

namespace {

std::array<std::string, LayerMask::LAYER_COUNT>& LayerNames() {
    static std::array<std::string, LayerMask::LAYER_COUNT> names = [] {
        std::array<std::string, LayerMask::LAYER_COUNT> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match one of them, by
    // default slot 3.
    if (name.empty()) return -1;
    const auto& names = LayerNames();
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) return {};
    return LayerNames()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        // "Default" and "Water" give 1 | 16 = 17.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= LAYER_COUNT) return false;
    LayerNames()[layer] = std::string(name);
    return true;
}

} // namespace engine
