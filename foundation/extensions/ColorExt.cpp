/*
 * Works on copies of the colour, leaving channels without a value unchanged and clamping nothing.
 */
#include "foundation/extensions/ColorExt.h"

namespace quorvel::Extensions {

engine::Color ColorExt::With(engine::Color c, std::optional<float> r, std::optional<float> g,
                             std::optional<float> b, std::optional<float> a) {
    if (r) c.r = *r;
    if (g) c.g = *g;
    if (b) c.b = *b;
    if (a) c.a = *a;
    return c;
}

engine::Color ColorExt::Mult(engine::Color c, std::optional<float> r, std::optional<float> g,
                             std::optional<float> b) {
    if (r) c.r *= *r;
    if (g) c.g *= *g;
    if (b) c.b *= *b;
    return c;
}

engine::Color ColorExt::Mult(engine::Color c, float by) {
    return Mult(c, by, by, by);
}

} // namespace quorvel::Extensions
