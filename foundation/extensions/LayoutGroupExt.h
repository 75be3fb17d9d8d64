// How many cells of a grid layout fit in its rectangle, per axis (the paged store sizes its
// pages with it). Takes the grid's measures, so it does not depend on the UI module.
#pragma once

#include "engine/math/Vector2.h"

namespace engine::ui {
class GridLayoutGroup;
}

namespace quorvel::Extensions {

struct GridDimensions {
    int columns = 1;
    int rows = 1;
};

class LayoutGroupExt {
public:
    // Per axis: max(1, floor((rect length − inset + spacing + 0.001) / (spacing + cell size))),
    // where inset is the padding on that axis (left + right, top + bottom).
    static GridDimensions GetFlexibleDimensions(engine::Vector2 rectSize, engine::Vector2 inset,
                                                engine::Vector2 spacing, engine::Vector2 cellSize);
    // The same for a grid layout component, from its rectangle, padding, spacing and cell size.
    // Defined with the UI helpers: link foundation_extensions_view to use it.
    static GridDimensions GetFlexibleDimensions(const engine::ui::GridLayoutGroup& grid);
};

} // namespace quorvel::Extensions
