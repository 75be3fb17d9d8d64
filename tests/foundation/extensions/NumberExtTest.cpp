// The members other systems rely on exactly, as tables of inputs and expected results.
#include "engine/math/Mathf.h"
#include "foundation/extensions/IntegerExt.h"
#include "foundation/extensions/LayerMaskExt.h"
#include "foundation/extensions/LayoutGroupExt.h"
#include "foundation/extensions/QuaternionExt.h"
#include "foundation/extensions/SingleExt.h"
#include "foundation/extensions/VectorExt.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvel::Extensions;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

TEST(NumberExtTest, IntegerMembers) {
    // The calls run while the table is built, and the text names the row when a check fails. An
    // index is held within 0 and length - 1, and length 0 gives 0 although no index is valid then.
    // MapAsIndex divides by the step, wraps at the length and drops the fraction; a step or length
    // of 0 gives 0. GetSingleLayer returns the position of the set bit, or -1 for an empty mask.
    // Layer 31 turns the mask into a negative int, which must not disturb the search.
    const struct {
        const char* what;
        int got, want;
    } cases[] = {
        {"ClampAsIndex with length 0", IntegerExt::ClampAsIndexNoRef(3, 0), 0},
        {"ClampAsIndex below", IntegerExt::ClampAsIndexNoRef(-2, 4), 0},
        {"ClampAsIndex above", IntegerExt::ClampAsIndexNoRef(9, 4), 3},
        {"Clamp0 with max", IntegerExt::Clamp0NoRef(5, 3), 3},
        {"Clamp0 negative", IntegerExt::Clamp0NoRef(-5), 0},
        {"MapAsIndex wraps", IntegerExt::MapAsIndex(9, 2, 3), 1},      // 4.5 mod 3 = 1.5
        {"MapAsIndex floors", IntegerExt::MapAsIndex(7, 2, 3), 0},     // 3.5 mod 3 = 0.5
        {"MapAsIndex negative", IntegerExt::MapAsIndex(-1, 1, 3), -1}, // fmod keeps the sign
        {"MapAsIndex step 0", IntegerExt::MapAsIndex(5, 0, 3), 0},
        {"MapAsIndex length 0", IntegerExt::MapAsIndex(5, 1, 0), 0},
        {"GetSingleLayer", LayerMaskExt::GetSingleLayer(1 << 8), 8},
        {"GetSingleLayer top layer", LayerMaskExt::GetSingleLayer(static_cast<int>(1u << 31)), 31},
        {"GetSingleLayer empty", LayerMaskExt::GetSingleLayer(0), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(NumberExtTest, ScalarMembers) {
    struct Case {
        Case(const char* w, double g, double e) : what(w), got(g), want(e) {}
        const char* what;
        double got, want;
    };
    // ToRatio takes the value, the target range and then the source range: 5 is halfway through 0
    // to 10, which is 3 in 2 to 4. A range given high end first yields 0, not a mirrored 0.5.
    // To01Ratio gives (2 - 1) / (5 - 1) = 0.25. A root of degree 0 returns the value itself.
    // Length adds 1 + 2 + 3 = 6, where the Euclidean length would be about 3.74.
    const Case cases[] = {
        {"ToRatio maps", SingleExt::ToRatio(5, 2, 4, 0, 10), 3},
        {"ToRatio clamps the input", SingleExt::ToRatio(15, 0, 1, 0, 10), 1},
        {"ToRatio clamps below", SingleExt::ToRatio(-5, 0, 1, 0, 10), 0},
        {"ToRatio reversed target range", SingleExt::ToRatio(5, 1, 0, 0, 10), 0},
        {"ToRatio reversed source range", SingleExt::ToRatio(5, 0, 1, 10, 0), 0},
        {"To01Ratio", SingleExt::To01Ratio(2, 1, 5), 0.25},
        {"Root", SingleExt::Root(27, 3), 3},
        {"Root degree below 1", SingleExt::Root(27, 0), 27},
        {"ClosestPoint tie gives b", SingleExt::ClosestPoint(0, -1, 1), 1},
        {"ClosestPoint a closer", SingleExt::ClosestPoint(0, -0.5f, 1), -0.5},
        {"Lerp clamps t", SingleExt::LerpNoRef(2, 4, 3), 4},
        {"Length is the sum of magnitudes", VectorExt::Length({1, -2, 3}), 6},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.got, c.want, 1e-5) << c.what;
}

TEST(NumberExtTest, PredicateMembers) {
    // Ranges include the minimum and exclude the maximum, for int and float alike. A tie does not
    // count as closer to a, which agrees with ClosestPoint giving b. Layer numbers wrap at 32, so
    // 37 tests bit 5, and the mask -1 has all 32 bits set.
    const struct {
        const char* what;
        bool got, want;
    } cases[] = {
        {"int InRange excludes max", IntegerExt::InRange(5, 0, 5), false},
        {"int InRange includes min", IntegerExt::InRange(0, 0, 5), true},
        {"float InRange excludes max", SingleExt::InRange(5, 0, 5), false},
        {"float InRange includes min", SingleExt::InRange(0, 0, 5), true},
        {"CloserToA on a tie", SingleExt::CloserToA(0, -1, 1), false},
        {"ContainsLayer", LayerMaskExt::ContainsLayer(1 << 5, 5), true},
        {"ContainsLayer other", LayerMaskExt::ContainsLayer(1 << 5, 4), false},
        {"ContainsLayer mod 32", LayerMaskExt::ContainsLayer(1 << 5, 37), true},
        {"ContainsLayer top bit", LayerMaskExt::ContainsLayer(static_cast<int>(1u << 31), 31), true},
        {"ContainsLayer empty", LayerMaskExt::ContainsLayer(0, 0), false},
        {"ContainsLayer everything", LayerMaskExt::ContainsLayer(-1, 17), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(NumberExtTest, RefFormsChangeTheirArgument) {
    int i = 9;
    // The result is both returned and stored: 9 with length 4 becomes 3 in i as well.
    EXPECT_EQ(IntegerExt::ClampAsIndex(i, 4), 3);
    EXPECT_EQ(i, 3);
    float x = 7;
    EXPECT_EQ(SingleExt::Clamp01(x), 1);
    EXPECT_EQ(x, 1);
    Vector3 v{1, 2, 3};
    // An empty argument means "leave this component", which differs from passing 0. Add follows
    // the same rule: x becomes 1 + 1 = 2, y stays 5 and z becomes 3 - 1 = 2.
    VectorExt::Set(v, {}, 5.0f);
    EXPECT_EQ(v, Vector3(1, 5, 3)) << "only the given component changes";
    VectorExt::Add(v, 1.0f, {}, -1.0f);
    EXPECT_EQ(v, Vector3(2, 5, 2));
}

TEST(NumberExtTest, ParabolaIsAQuadraticThroughItsControlPoint) {
    // The curve is pulled towards highest without reaching it: at t = 0.5 the weights 0.25, 0.5
    // and 0.25 give (1, 1, 0), so it peaks at half that height. At t = 2 the weights are 1, -4 and
    // 4, which gives (4, -8, 0) unclamped, while the clamped form stops at end.
    const Vector3 start{0, 0, 0}, highest{1, 2, 0}, end{2, 0, 0};
    const struct {
        float t;
        Vector3 clamped, unclamped;
    } cases[] = {
        {0, start, start},    {0.5f, {1, 1, 0}, {1, 1, 0}}, {1, end, end},
        {2, end, {4, -8, 0}}, {-1, start, {-2, -8, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Vector3::Approximately(VectorExt::Parabola(start, highest, end, c.t), c.clamped)) << c.t;
        EXPECT_TRUE(
            Vector3::Approximately(VectorExt::ParabolaUclamped(start, highest, end, c.t), c.unclamped))
            << c.t;
    }
}

TEST(NumberExtTest, QuaternionClampLimitsEachAxisAngle) {
    const struct {
        const char* what;
        Quaternion input, want;
    } cases[] = {
        {"beyond the limit", Quaternion::AngleAxis(60, Vector3::Right()),
         Quaternion::AngleAxis(30, Vector3::Right())},
        {"below the limit", Quaternion::AngleAxis(-50, Vector3::Up()),
         Quaternion::AngleAxis(-20, Vector3::Up())},
        {"inside", Quaternion::AngleAxis(10, Vector3::Forward()),
         Quaternion::AngleAxis(10, Vector3::Forward())},
    };
    for (const auto& c : cases) {
        Quaternion q = c.input;
        // Lower and upper limits in degrees for x, y and z. The turn of 60 about x stops at 30,
        // and -50 about y stops at -20.
        Quaternion got = QuaternionExt::Clamp(q, {-30, -20, -45}, {30, 20, 45});
        EXPECT_TRUE(Quaternion::Approximately(got, c.want, 1e-5f)) << c.what;
        // Limiting the components alone would change the quaternion's length, and a rotation needs
        // length 1.
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(got, got)), 1.0f, 1e-5f) << c.what;
        EXPECT_EQ(q, got) << "the argument holds the result";
    }
}

TEST(NumberExtTest, FlexibleGridDimensions) {
    // In the second row three cells of 180 with two gaps of 10 fill the 560 left after the inset
    // exactly; the last cell needs no gap behind it. In the fourth row cell plus spacing is 0 on
    // both axes, which must not end in a division by zero. The tiny width in the last row would
    // give a count far beyond int, so it is held at the largest int.
    const struct {
        Vector2 rect, inset, spacing, cell;
        int columns, rows;
    } cases[] = {
        {{1000, 600}, {20, 20}, {10, 10}, {180, 180}, 5, 3},
        {{570, 190}, {10, 0}, {10, 10}, {180, 180}, 3, 1}, // an exact fit counts, thanks to the 0.001
        {{50, 50}, {0, 0}, {10, 10}, {180, 180}, 1, 1},    // never below one
        {{500, 500}, {0, 0}, {0, 5}, {0, -5}, 1, 1},       // cells that take no room fit once
        {{500, 500}, {0, 0}, {0, 0}, {1e-30f, -2}, 2147483647, 1},
    };
    for (const auto& c : cases) {
        GridDimensions d = LayoutGroupExt::GetFlexibleDimensions(c.rect, c.inset, c.spacing, c.cell);
        EXPECT_EQ(d.columns, c.columns);
        EXPECT_EQ(d.rows, c.rows);
    }
}

TEST(NumberExtTest, VectorFormatting) {
    // The second argument is the number of decimals: shorter numbers are padded with zeros, and 0
    // drops the point too.
    EXPECT_EQ(VectorExt::ToString({1, -2.5f, 3.14159f}, 2), "1.00 -2.50 3.14");
    EXPECT_EQ(VectorExt::ToString({1, 2, 3}, 0), "1 2 3");
}

TEST(NumberExtTest, RandomOffsetStaysInsideTheScaledSphere) {
    const Vector3 centre{10, 0, -5}, range{2, 0, 1};
    for (int i = 0; i < 500; ++i) {
        Vector3 d = VectorExt::RandomOffset(centre, range) - centre;
        // A range of 0 on an axis allows no offset there at all, so the comparison is exact.
        ASSERT_EQ(d.y, 0.0f);
        // Dividing by the squared ranges, 4 for x and 1 for z, turns the ellipsoid back into a
        // unit sphere. The small extra allows for float rounding.
        ASSERT_LE(d.x * d.x / 4 + d.z * d.z, 1.0f + 1e-5f);
    }
}

} // namespace
