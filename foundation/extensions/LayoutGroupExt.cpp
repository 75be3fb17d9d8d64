#include "foundation/extensions/LayoutGroupExt.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel::Extensions {

GridDimensions LayoutGroupExt::GetFlexibleDimensions(engine::Vector2 rectSize, engine::Vector2 inset,
                                                     engine::Vector2 spacing, engine::Vector2 cellSize) {
    // Cells that take no room (or less than none) fit once; so does anything not finite.
    auto fit = [](float length, float pad, float space, float cell) {
        // The added spacing offsets the last cell having no gap after it: length 320, spacing 10
        // and cell 100 give 330.001 / 110, so 3. The 0.001 keeps an exact fit from rounding down.
        const float count = std::floor((length - pad + space + 0.001f) / (space + cell));
        if (!(space + cell > 0.0f) || !std::isfinite(count) || count < 1.0f) return 1;
        // Converting a float beyond the int range is undefined, so large counts are capped first.
        return count >= static_cast<float>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                            : static_cast<int>(count);
    };
    return {fit(rectSize.x, inset.x, spacing.x, cellSize.x), fit(rectSize.y, inset.y, spacing.y, cellSize.y)};
}

} // namespace quorvel::Extensions
