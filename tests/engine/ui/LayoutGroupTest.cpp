// Layout groups: a paged grid like the store's (13 items on pages of 3 x 2 cells), grid
// constraints, rows and columns, and content that grows with its children.
#include "tests/support/UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

namespace uitest {
namespace {

class LayoutGroupTest : public UiFixture {
protected:
    // Offset of a child's top-left corner from its parent's top-left corner, y down.
    static Vector2 TopLeftInParent(const RectTransform& child) {
        const RectTransform& parent = *child.ParentRect();
        Vector3 p = child.transform().LocalPosition();
        Rect r = child.GetRect(), pr = parent.GetRect();
        return {p.x + r.XMin() - pr.XMin(), pr.YMax() - (p.y + r.YMax())};
    }
};

// A reversed column puts the last child on top and mirrors the plain order, sizes and spacing kept.
TEST_F(LayoutGroupTest, AReversedColumnMirrorsThePlainOne) {
    const float heights[] = {40, 60, 20, 80};
    std::vector<Vector2> plain, reversed;
    for (bool reverse : {false, true}) {
        RectTransform& column = Element("Column", CanvasRect(), {0, 1}, {0, 1}, {0, 0}, {300, 400}, {0, 1});
        auto& group = column.gameObject().AddComponent<VerticalLayoutGroup>();
        group.SetSpacing(10);
        group.SetPadding({5, 5, 7, 7});
        group.SetChildForceExpandHeight(false);
        group.SetReverseArrangement(reverse);
        std::vector<RectTransform*> rows;
        for (float h : heights)
            rows.push_back(&Element("Row", column, {0, 1}, {0, 1}, {}, {100, h}));
        Frames(1);
        for (RectTransform* row : rows)
            (reverse ? reversed : plain).push_back(TopLeftInParent(*row));
        Object::DestroyImmediate(&column.gameObject());
    }
    EXPECT_EQ(plain, (std::vector<Vector2>{{5, 7}, {5, 57}, {5, 127}, {5, 157}}));
    EXPECT_EQ(reversed, (std::vector<Vector2>{{5, 197}, {5, 127}, {5, 97}, {5, 7}}));
}

TEST_F(LayoutGroupTest, ThirteenItemsOnPagesOfThreeByTwo) {
    // The content row holds pages side by side; each page is a grid of 3 x 2 cells.
    RectTransform& content = Element("Content", CanvasRect(), {0, 1}, {0, 1}, {0, 0}, {0, 700}, {0, 1});
    auto& row = content.gameObject().AddComponent<HorizontalLayoutGroup>();
    row.SetSpacing(40);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    content.gameObject().AddComponent<ContentSizeFitter>().SetHorizontalFit(FitMode::PreferredSize);

    const Vector2 cell(300, 320), spacing(15, 30);
    std::vector<RectTransform*> pages, cells;
    int perPage = 0;
    for (int item = 0; item < 13; ++item) {
        if (pages.empty() || static_cast<int>(pages.back()->transform().ChildCount()) == perPage) {
            RectTransform& page = Element("Page", content, {0, 1}, {0, 1}, {0, 0}, {960, 700});
            auto& grid = page.gameObject().AddComponent<GridLayoutGroup>();
            grid.SetCellSize(cell);
            grid.SetSpacing(spacing);
            grid.SetPadding({15, 15, 15, 15});
            grid.SetConstraint(GridConstraint::FixedColumnCount);
            grid.SetConstraintCount(3);
            // Cells per page from the page size, the way the paged store asks its grid.
            Vector2 inner(960 - 30, 700 - 30);
            int columns = static_cast<int>((inner.x + spacing.x + 0.001f) / (cell.x + spacing.x));
            int rows = static_cast<int>((inner.y + spacing.y + 0.001f) / (cell.y + spacing.y));
            perPage = columns * rows;
            pages.push_back(&page);
        }
        cells.push_back(&Element("Cell " + std::to_string(item), *pages.back(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {}, {10, 10}));
    }
    Frames(2);

    ASSERT_EQ(perPage, 6);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0]->transform().ChildCount(), 6u);
    EXPECT_EQ(pages[1]->transform().ChildCount(), 6u);
    EXPECT_EQ(pages[2]->transform().ChildCount(), 1u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TopLeftInParent(*pages[i]), Vector2(1000.0f * i, 0)) << "page " << i;
    EXPECT_EQ(content.Size().x, 3 * 960 + 2 * 40) << "the content grows to hold every page";

    struct Expect {
        int cell;
        Vector2 topLeft;
    } expected[] = {
        {0, {15, 15}},   // first row, first column
        {2, {645, 15}},  // first row, last column
        {3, {15, 365}},  // second row
        {5, {645, 365}}, // last cell of a full page
        {6, {15, 15}},   // the next page starts over
        {12, {15, 15}},  // alone on the last page, still at the top-left
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(TopLeftInParent(*cells[e.cell]), e.topLeft) << "cell " << e.cell;
        EXPECT_EQ(cells[e.cell]->Size(), cell);
    }
    // On screen the last cell sits two pages to the right of the first.
    EXPECT_NEAR(ScreenCentre(*cells[12]).x - ScreenCentre(*cells[0]).x, 2000, 0.01f);
}

TEST_F(LayoutGroupTest, GridConstraintsGiveColumnsAndRows) {
    struct Case {
        GridConstraint constraint;
        int count, children;
        float width;
        int columns, rows;
    } cases[] = {
        {GridConstraint::FixedColumnCount, 3, 7, 1000, 3, 3},
        {GridConstraint::FixedColumnCount, 3, 2, 1000, 3, 1},
        {GridConstraint::FixedRowCount, 2, 5, 1000, 3, 2},
        {GridConstraint::Flexible, 0, 10, 640, 3, 4}, // 3 cells of 200 and 2 gaps of 10 fit in 640
        {GridConstraint::Flexible, 0, 10, 150, 1, 10},
    };
    for (const Case& c : cases) {
        RectTransform& rect = Element("Grid", CanvasRect(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {c.width, 500});
        auto& grid = rect.gameObject().AddComponent<GridLayoutGroup>();
        grid.SetCellSize({200, 100});
        grid.SetSpacing({10, 10});
        grid.SetConstraint(c.constraint);
        grid.SetConstraintCount(c.count);
        int columns = 0, rows = 0;
        grid.CellCounts(c.children, columns, rows);
        EXPECT_EQ(columns, c.columns) << static_cast<int>(c.constraint) << " with " << c.children;
        EXPECT_EQ(rows, c.rows) << static_cast<int>(c.constraint) << " with " << c.children;
        Object::DestroyImmediate(&rect.gameObject());
    }
}

TEST_F(LayoutGroupTest, ColumnStacksChildrenWithPaddingSpacingAndAlignment) {
    RectTransform& column = Element("Column", CanvasRect(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 1000});
    auto& group = column.gameObject().AddComponent<VerticalLayoutGroup>();
    group.SetPadding({10, 20, 30, 40});
    group.SetSpacing(5);
    group.SetChildAlignment(TextAnchor::UpperCenter);
    group.SetChildForceExpandWidth(false);
    group.SetChildForceExpandHeight(false);
    RectTransform& a = Element("A", column, {}, {}, {}, {100, 50});
    RectTransform& hidden = Element("Hidden", column, {}, {}, {}, {100, 500});
    hidden.gameObject().SetActive(false);
    RectTransform& b = Element("B", column, {}, {}, {}, {200, 80});
    Frames();
    EXPECT_EQ(TopLeftInParent(a), Vector2(10 + (370 - 100) * 0.5f, 30));
    EXPECT_EQ(TopLeftInParent(b), Vector2(10 + (370 - 200) * 0.5f, 30 + 50 + 5))
        << "inactive children take no room";
    EXPECT_EQ(group.PreferredSize(), Vector2(200 + 30, 50 + 5 + 80 + 70));
}

TEST_F(LayoutGroupTest, ControlledRowSharesTheWidthAndFillsTheHeight) {
    RectTransform& row = Element("Row", CanvasRect(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {620, 100});
    auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetSpacing(10);
    group.SetChildControlWidth(true);
    group.SetChildControlHeight(true);
    std::vector<RectTransform*> tabs;
    for (int i = 0; i < 3; ++i)
        tabs.push_back(&Element("Tab", row, {}, {}, {}, {50, 20}));
    Frames();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs[i]->Size(), Vector2(200, 100)) << "tab " << i;
        EXPECT_EQ(TopLeftInParent(*tabs[i]), Vector2(210.0f * i, 0));
    }
}

} // namespace
} // namespace uitest
