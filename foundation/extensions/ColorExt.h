// Colour helpers: replace some channels, or scale the colour channels leaving alpha alone.
#pragma once

#include "engine/math/Color.h"

#include <optional>

namespace quorvel::Extensions {

class ColorExt {
public:
    static engine::Color With(engine::Color c, std::optional<float> r = {}, std::optional<float> g = {},
                              std::optional<float> b = {}, std::optional<float> a = {});
    static engine::Color Mult(engine::Color c, std::optional<float> r, std::optional<float> g = {},
                              std::optional<float> b = {});
    static engine::Color Mult(engine::Color c, float by);
};

} // namespace quorvel::Extensions
