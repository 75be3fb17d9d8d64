/*
 * Works out how many columns and rows the children need, then puts each child in its equally sized
 * cell. CellCounts is the shared step: ArrangeChildren uses it to position the children,
 * PreferredSize to report the room the grid asks for. Nothing is cached, so a changed setting
 * counts from the next call.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include <algorithm>

namespace engine::ui {

void GridLayoutGroup::SetConstraintCount(int n) {
    _constraintCount = std::max(1, n);
}

// The fixed dimension is taken as set and the other is the child count divided by it, rounded up:
// 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
void GridLayoutGroup::CellCounts(int childCount, int& columns, int& rows) const {
    int n = std::max(1, childCount);
    int count = std::max(1, _constraintCount);
    switch (_constraint) {
    case GridConstraint::FixedColumnCount:
        columns = count;
        rows = (n + columns - 1) / columns;
        break;
    case GridConstraint::FixedRowCount:
        rows = count;
        columns = (n + rows - 1) / rows;
        break;
    case GridConstraint::Flexible: {
        float width = Rect().Size().x - static_cast<float>(_padding.Horizontal());
        // A row has one gap fewer than it has cells, so one spacing is added before dividing:
        // width 320, cell 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps such an exact fit
        // from rounding down to 2.
        columns = std::max(1, Mathf::FloorToInt((width + _spacing.x + 0.001f) / (_cellSize.x + _spacing.x)));
        columns = std::min(columns, n);
        rows = (n + columns - 1) / columns;
        break;
    }
    }
}

void GridLayoutGroup::ArrangeChildren() {
    int n = ActiveChildCount();
    if (n == 0) return;
    int columns = 1, rows = 1;
    CellCounts(n, columns, rows);
    // The block of cells actually used, aligned inside the padded rectangle.
    int usedColumns = std::min(columns, n);
    Vector2 used(usedColumns * _cellSize.x + (usedColumns - 1) * _spacing.x,
                 rows * _cellSize.y + (rows - 1) * _spacing.y);
    Vector2 inner = InnerSize();
    Vector2 align = AnchorFractions(_childAlignment);
    // A block larger than the inner size makes the remainder negative, so it overhangs according
    // to the alignment.
    Vector2 start(static_cast<float>(_padding.left) + (inner.x - used.x) * align.x,
                  static_cast<float>(_padding.top) + (inner.y - used.y) * align.y);
    ForEachChild([&](RectTransform& child, int i) {
        int column = i % columns, row = i / columns;
        Place(child,
              {start.x + column * (_cellSize.x + _spacing.x), start.y + row * (_cellSize.y + _spacing.y)},
              _cellSize);
    });
}

Vector2 GridLayoutGroup::PreferredSize() const {
    int n = ActiveChildCount();
    int columns = 1, rows = 1;
    CellCounts(n, columns, rows);
    // CellCounts returns at least 1 each way, so an empty grid is zeroed here and asks for its
    // padding alone.
    if (n == 0) rows = 0, columns = 0;
    auto span = [](int cells, float cell, float spacing) {
        return cells > 0 ? cells * cell + (cells - 1) * spacing : 0.0f;
    };
    return {span(columns, _cellSize.x, _spacing.x) + static_cast<float>(_padding.Horizontal()),
            span(rows, _cellSize.y, _spacing.y) + static_cast<float>(_padding.Vertical())};
}

} // namespace engine::ui

QUORVEL_ENUM(engine::ui::GridConstraint, {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});

QUORVEL_TYPE_NAMED(engine::ui::GridLayoutGroup, "GridLayoutGroup") {
    type.Base<engine::ui::LayoutGroup>()
        .Field<&engine::ui::GridLayoutGroup::_cellSize>("_cellSize")
        .Field<&engine::ui::GridLayoutGroup::_spacing>("_spacing")
        .Field<&engine::ui::GridLayoutGroup::_constraint>("_constraint")
        .Field<&engine::ui::GridLayoutGroup::_constraintCount>("_constraintCount");
}
