// The grid-component form of LayoutGroupExt::GetFlexibleDimensions, which needs the UI module.
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/extensions/LayoutGroupExt.h"

namespace quorvel::Extensions {

GridDimensions LayoutGroupExt::GetFlexibleDimensions(const engine::ui::GridLayoutGroup& grid) {
    engine::ui::RectOffset padding = grid.Padding();
    engine::Vector2 inset(static_cast<float>(padding.Horizontal()), static_cast<float>(padding.Vertical()));
    return GetFlexibleDimensions(grid.Rect().GetRect().Size(), inset, grid.Spacing(), grid.CellSize());
}

} // namespace quorvel::Extensions
