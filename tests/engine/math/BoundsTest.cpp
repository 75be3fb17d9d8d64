/*
 * Checks an axis-aligned box that keeps a centre and half-sizes, from construction through growth
 * to point, box and ray queries. Each test builds its own box and then either mutates it step by
 * step, so later expectations depend on the earlier calls, or queries it unchanged. The faces
 * count as part of the box throughout.
 */
#include "MathTestUtil.h"

using namespace engine;
using mathtest::Near;

namespace {

TEST(Bounds, BuiltFromCenterAndSize) {
    // The constructor takes the full size while extents holds half of it, so size (2, 4, 6) is
    // stored as (1, 2, 3).
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.extents, (Vector3{1, 2, 3}));
    EXPECT_EQ(b.Size(), (Vector3{2, 4, 6}));
    EXPECT_EQ(b.Min(), (Vector3{0, 0, 0}));
    EXPECT_EQ(b.Max(), (Vector3{2, 4, 6}));
    // Both old fields are replaced: on x the centre becomes (-1 + 3) / 2 = 1 and the extent (3 -
    // -1) / 2 = 2.
    b.SetMinMax({-1, -1, -1}, {3, 1, 1});
    EXPECT_EQ(b.center, (Vector3{1, 0, 0}));
    EXPECT_EQ(b.extents, (Vector3{2, 1, 1}));
    // The amount is added to the total size, not to each side: (4, 2, 2) grows to (6, 4, 4), one
    // unit per face.
    b.Expand(2.0f);
    EXPECT_EQ(b.Size(), (Vector3{6, 4, 4}));
    b.Expand(Vector3{0, 2, 0});
    EXPECT_EQ(b.Size(), (Vector3{6, 6, 4}));
}

TEST(Bounds, EncapsulateGrowsOnlyWhereNeeded) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    b.Encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(b.Min(), (Vector3{-1, -1, -1}));
    EXPECT_EQ(b.Max(), (Vector3{3, 1, 1}));
    b.Encapsulate(Vector3{0, 0, 0});
    EXPECT_EQ(b.Max(), (Vector3{3, 1, 1}));
    // This box spans y from -5.5 to -4.5, so only the lower y bound moves.
    b.Encapsulate(Bounds({0, -5, 0}, {1, 1, 1}));
    EXPECT_EQ(b.Min(), (Vector3{-1, -5.5f, -1}));
    EXPECT_EQ(b.Max(), (Vector3{3, 1, 1}));
}

TEST(Bounds, ContainmentAndDistanceIncludeTheFaces) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_TRUE(b.Contains({0, 0, 0}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    // The second box starts at x = 1, exactly where the first ends, and touching counts as
    // intersecting.
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds({2.01f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(b.Intersects(Bounds({0, 0, 0}, {0.1f, 0.1f, 0.1f})));
    EXPECT_EQ(b.ClosestPoint({5, 0.5f, -3}), (Vector3{1, 0.5f, -1}));
    EXPECT_EQ(b.ClosestPoint({0.5f, 0.5f, 0.5f}), (Vector3{0.5f, 0.5f, 0.5f}));
    // The nearest point is (1, 1, 0), leaving offsets 3 and 4, so the squared distance is 9 + 16 =
    // 25.
    EXPECT_EQ(b.SqrDistance({4, 5, 0}), 25.0f);
    EXPECT_EQ(b.SqrDistance({0.2f, 0, 0}), 0.0f);
}

TEST(Bounds, IntersectRay) {
    Bounds b({0, 0, 10}, {2, 2, 2});
    // The box spans z from 9 to 11. Distances are in world units whatever the length of the
    // direction: the diagonal ray reaches the edge (-1, 0, 9) after 9 steps of length sqrt(2). A
    // ray starting inside reports 0.
    struct Case {
        const char* name;
        Vector3 origin, direction;
        bool hit;
        float distance;
    } cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 1}, true, 9.0f},
        {"unnormalized direction", {0, 0, 0}, {0, 0, 5}, true, 9.0f},
        {"diagonal onto an edge", {-10, 0, 0}, {1, 0, 1}, true, 9.0f * std::sqrt(2.0f)},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, false, 0},
        {"parallel outside the slab", {2, 0, 0}, {0, 0, 1}, false, 0},
        {"parallel on the face", {1, 0, 0}, {0, 0, 1}, true, 9.0f},
        {"passes beside", {0, 0, 0}, {0.2f, 0, 1}, false, 0},
        {"from inside", {0, 0.5f, 10}, {1, 0, 0}, true, 0.0f},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at -1 makes a hit that forgets to write the distance fail, even where 0 is
        // expected.
        float distance = -1.0f;
        EXPECT_EQ(b.IntersectRay(c.origin, c.direction, distance), c.hit);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f);
        }
    }
}

} // namespace
