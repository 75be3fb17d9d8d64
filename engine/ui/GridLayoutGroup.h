// Lays children out in a grid of equal cells, row by row from the top-left: a fixed number of
// columns or rows, or as many columns as fit the width.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup final : public LayoutGroup {
    QUORVEL_REFLECTED
public:
    GridLayoutGroup() = default;

    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(const Vector2& s) { _cellSize = s; }
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(const Vector2& s) { _spacing = s; }
    GridConstraint Constraint() const { return _constraint; }
    void SetConstraint(GridConstraint c) { _constraint = c; }
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int n); // at least 1

    // Columns and rows the children occupy (at least 1 each).
    void CellCounts(int childCount, int& columns, int& rows) const;

    void ArrangeChildren() override;
    Vector2 PreferredSize() const override;

private:
    Vector2 _cellSize{100.0f, 100.0f};
    Vector2 _spacing;
    GridConstraint _constraint = GridConstraint::Flexible;
    int _constraintCount = 2;
};

} // namespace engine::ui
