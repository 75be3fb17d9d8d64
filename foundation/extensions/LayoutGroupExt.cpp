#include "foundation/extensions/LayoutGroupExt.h"

#include <algorithm>
#include <cmath>

namespace quorvel::Extensions {

GridDimensions LayoutGroupExt::GetFlexibleDimensions(engine::Vector2 rectSize, engine::Vector2 inset,
                                                     engine::Vector2 spacing, engine::Vector2 cellSize) {
    auto fit = [](float length, float pad, float space, float cell) {
        return std::max(1, static_cast<int>(std::floor((length - pad + space + 0.001f) / (space + cell))));
    };
    return {fit(rectSize.x, inset.x, spacing.x, cellSize.x), fit(rectSize.y, inset.y, spacing.y, cellSize.y)};
}

} // namespace quorvel::Extensions
