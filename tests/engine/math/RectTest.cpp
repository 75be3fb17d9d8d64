/*
 * Pins down rectangle geometry with literal cases: edges that stay sorted when a size is negative,
 * containment and overlap at the borders, and conversion between points and normalized
 * coordinates.
 */
#include "MathTestUtil.h"

using namespace engine;
using mathtest::Near;

namespace {

TEST(Rect, EdgesHoldForNegativeSizes) {
    Rect r{10, 20, -4, 6};
    EXPECT_EQ(r.XMin(), 6.0f);
    EXPECT_EQ(r.XMax(), 10.0f);
    EXPECT_EQ(r.YMin(), 20.0f);
    EXPECT_EQ(r.YMax(), 26.0f);
    EXPECT_EQ(r.Center(), (Vector2{8, 23}));
    EXPECT_EQ(r.Size(), (Vector2{-4, 6}));
    EXPECT_EQ(r.Position(), (Vector2{10, 20}));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), (Rect{1, 2, 3, 6}));
}

TEST(Rect, ContainsIsHalfOpenAndTouchingRectsDoNotOverlap) {
    Rect r{0, 0, 10, 5};
    struct Case {
        Vector2 p;
        bool inside;
    } cases[] = {{{0, 0}, true},  {{5, 2}, true},       {{10, 2}, false},
                 {{5, 5}, false}, {{-0.01f, 1}, false}, {{9.99f, 4.99f}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(r.Contains(c.p), c.inside) << mathtest::Str(c.p);
    EXPECT_TRUE(r.Overlaps({9, 4, 5, 5}));
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));
    EXPECT_FALSE(r.Overlaps({0, 5, 5, 5}));
    EXPECT_TRUE(r.Overlaps({2, 1, 1, 1}));
    // A width of -4 from x 12 spans 8 to 12, so it reaches into 0 to 10 although its position lies
    // outside.
    EXPECT_TRUE(r.Overlaps({12, 1, -4, 1}));
}

TEST(Rect, NormalizedCoordinatesClampToTheRect) {
    Rect r{10, 20, 100, 50};
    EXPECT_EQ(Rect::NormalizedToPoint(r, {0.5f, 0.2f}), (Vector2{60, 30}));
    EXPECT_EQ(Rect::NormalizedToPoint(r, {1.5f, -1}), (Vector2{110, 20}));
    EXPECT_EQ(Rect::PointToNormalized(r, {60, 30}), (Vector2{0.5f, 0.2f}));
    // (0 - 10) / 100 is -0.1 and (100 - 20) / 50 is 1.6, so each coordinate ends at its nearer
    // bound.
    EXPECT_EQ(Rect::PointToNormalized(r, {0, 100}), (Vector2{0, 1}));
}

} // namespace
