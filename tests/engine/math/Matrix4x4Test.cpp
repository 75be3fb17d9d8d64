/*
 * Checks 4x4 transforms that act on column vectors, so in a product the right-hand matrix is
 * applied first. A shared table of translation, rotation and scale cases drives the composition,
 * inverse and decomposition tests, and the projection and camera tests use hand-derived points.
 * Objects look along +Z but view space looks along -Z, and the camera matrix makes that change. A
 * matrix that cannot be inverted gives the zero matrix.
 */
#include "MathTestUtil.h"

using namespace engine;
using mathtest::Near;

namespace {

struct TrsCase {
    Vector3 t;
    Vector3 euler;
    Vector3 s;
};

// Besides identity, the rows cover uneven scales and two mirrored transforms with one negative
// axis each, whose determinant is negative. Angles are in degrees.
const TrsCase TRS_CASES[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 9}, {30, -45, 60}, {2, 3, 0.5f}},
    {{10, -20, 5}, {-80, 200, 10}, {0.1f, 4, 1}},
    {{0, 1, 0}, {15, 25, 35}, {-1, 2, 3}},
    {{3, 3, 3}, {0, 0, 180}, {1, -1, 1}},
};

TEST(Matrix4x4, StorageIsColumnMajor) {
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // Element (row, column) sits at m[column * 4 + row], so the translation column fills 12 to 14.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t(2, 3), 3.0f);
    EXPECT_EQ(t.GetColumn(3), (Vector4{1, 2, 3, 1}));
    EXPECT_EQ(t.GetRow(0), (Vector4{1, 0, 0, 1}));
    EXPECT_EQ(t.GetPosition(), (Vector3{1, 2, 3}));
    Matrix4x4 m = Matrix4x4::Identity();
    m.SetColumn(1, {5, 6, 7, 8});
    EXPECT_EQ(m(3, 1), 8.0f);
    // Column 1 was replaced by (5, 6, 7, 8), so row 2 now has 7 in its second place.
    EXPECT_EQ(m.GetRow(2), (Vector4{0, 7, 1, 0}));
    m.SetRow(0, {9, 9, 9, 9});
    // Setting row 0 changes just the first entry of column 2; the rest is still identity.
    EXPECT_EQ(m.GetColumn(2), (Vector4{9, 0, 1, 0}));
    EXPECT_EQ(m.Transpose().GetRow(1), m.GetColumn(1));
    EXPECT_EQ(Matrix4x4::Zero().Determinant(), 0.0f);
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, -3, 0.5f}};
    for (const TrsCase& c : TRS_CASES) {
        SCOPED_TRACE(mathtest::Str(c.t) + " " + mathtest::Str(c.euler) + " " + mathtest::Str(c.s));
        Quaternion r = Quaternion::Euler(c.euler);
        Matrix4x4 trs = Matrix4x4::TRS(c.t, r, c.s);
        EXPECT_TRUE(Matrix4x4::Approximately(trs, Matrix4x4::Translate(c.t) * Matrix4x4::Rotate(r) *
                                                      Matrix4x4::Scale(c.s)));
        for (const Vector3& p : points) {
            // The expected point comes from quaternion and vector maths alone, so it does not
            // depend on the matrix code being tested.
            Vector3 expected = c.t + r * Vector3::Scale(c.s, p);
            EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected));
            // An affine matrix leaves w at 1, so the divide in MultiplyPoint changes nothing and
            // both point methods must agree.
            EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected));
            EXPECT_TRUE(Near(Vector3(trs * Vector4(p, 1.0f)), expected));
            // A direction ignores the translation but is still scaled and rotated.
            EXPECT_TRUE(Near(trs.MultiplyVector(p), r * Vector3::Scale(c.s, p)));
        }
        // A rotation has determinant 1, so only the scales remain: (-1, 2, 3) gives -6.
        EXPECT_NEAR(trs.Determinant(), c.s.x * c.s.y * c.s.z, 1e-4f);
    }
}

TEST(Matrix4x4, InverseOfTrsUndoesIt) {
    const Vector3 p{2, -3, 0.5f};
    for (const TrsCase& c : TRS_CASES) {
        SCOPED_TRACE(mathtest::Str(c.t) + " " + mathtest::Str(c.euler) + " " + mathtest::Str(c.s));
        Quaternion r = Quaternion::Euler(c.euler);
        Matrix4x4 trs = Matrix4x4::TRS(c.t, r, c.s);
        Matrix4x4 inv = trs.Inverse();
        EXPECT_TRUE(Matrix4x4::Approximately(inv * trs, Matrix4x4::Identity(), 1e-5f));
        EXPECT_TRUE(Matrix4x4::Approximately(trs * inv, Matrix4x4::Identity(), 1e-4f));
        EXPECT_TRUE(Near(inv.MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), p));
        // The inverse is the reversed product of the inverted parts.
        Matrix4x4 parts = Matrix4x4::Scale({1 / c.s.x, 1 / c.s.y, 1 / c.s.z}) *
                          Matrix4x4::Rotate(r.Inverse()) * Matrix4x4::Translate(-c.t);
        EXPECT_TRUE(Matrix4x4::Approximately(inv, parts, 1e-4f));
    }
    // A scale of zero flattens one axis, which cannot be undone.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4, InverseOfProjections) {
    // Not affine: these take the general path.
    const Matrix4x4 projections[] = {
        Matrix4x4::Perspective(60, 1.5f, 0.1f, 50),
        Matrix4x4::Perspective(90, 0.5f, 1, 1000) *
            Matrix4x4::WorldToCameraMatrix({1, 2, 3}, Quaternion::Euler(10, 20, 30)),
        Matrix4x4::Ortho(-4, 4, -2, 3, 0.5f, 10)};
    for (const Matrix4x4& p : projections) {
        EXPECT_TRUE(Matrix4x4::Approximately(p.Inverse() * p, Matrix4x4::Identity(), 1e-4f));
        // Unprojecting an NDC point gives back the view point.
        Vector3 viewPoint{0.3f, -0.2f, -2.0f};
        // Both calls have to divide by w: the first to reach NDC, the second because the inverse
        // projection yields a w other than 1.
        EXPECT_TRUE(Near(p.Inverse().MultiplyPoint(p.MultiplyPoint(viewPoint)), viewPoint, 1e-3f));
    }
    Matrix4x4 singular = Matrix4x4::Perspective(60, 1.5f, 0.1f, 50);
    // Two equal columns make the determinant zero.
    singular.SetColumn(2, singular.GetColumn(0));
    EXPECT_EQ(singular.Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4, DecomposesTrsWithoutShear) {
    for (const TrsCase& c : TRS_CASES) {
        SCOPED_TRACE(mathtest::Str(c.t) + " " + mathtest::Str(c.euler) + " " + mathtest::Str(c.s));
        Matrix4x4 trs = Matrix4x4::TRS(c.t, Quaternion::Euler(c.euler), c.s);
        EXPECT_EQ(trs.GetPosition(), c.t);
        // A mirrored matrix does not split in just one way: scale (1, -1, 1) turned 180 degrees
        // about Z equals scale (-1, 1, 1) unturned. The parts are therefore rebuilt and compared
        // as a matrix for all cases, and compared one by one only when all scales are positive.
        Matrix4x4 rebuilt = Matrix4x4::TRS(trs.GetPosition(), trs.Rotation(), trs.LossyScale());
        EXPECT_TRUE(Matrix4x4::Approximately(rebuilt, trs, 1e-5f));
        if (c.s.x > 0 && c.s.y > 0 && c.s.z > 0) {
            EXPECT_TRUE(Near(trs.LossyScale(), c.s, 1e-5f));
            EXPECT_TRUE(Near(trs.Rotation(), Quaternion::Euler(c.euler), 1e-5f));
        }
    }
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToMinusOneAndOne) {
    const float fov = 60.0f, aspect = 16.0f / 9.0f, near = 0.3f, far = 100.0f;
    Matrix4x4 proj = Matrix4x4::Perspective(fov, aspect, near, far);
    // Half the visible height at distance 1, about 0.577 for 60 degrees. Multiplied by a plane's
    // distance it gives the top edge there, and times aspect the right edge.
    float halfHeight = std::tan(fov * 0.5f * Mathf::DEG2RAD);
    struct Case {
        Vector3 view, ndc;
    } cases[] = {
        {{0, 0, -near}, {0, 0, -1}},
        {{0, 0, -far}, {0, 0, 1}},
        {{0, near * halfHeight, -near}, {0, 1, -1}},
        {{near * halfHeight * aspect, 0, -near}, {1, 0, -1}},
        {{-far * halfHeight * aspect, -far * halfHeight, -far}, {-1, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mathtest::Str(c.view));
        EXPECT_TRUE(Near(proj.MultiplyPoint(c.view), c.ndc, 1e-4f));
    }
    // Depth grows monotonically between the planes.
    EXPECT_LT(proj.MultiplyPoint({0, 0, -1}).z, proj.MultiplyPoint({0, 0, -2}).z);
    // w becomes the distance in front of the camera, -z, which is what the later divide uses to
    // shrink far objects.
    EXPECT_EQ((proj * Vector4{0, 0, -5, 1}).w, 5.0f);
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheCube) {
    Matrix4x4 proj = Matrix4x4::Ortho(-4, 4, -2, 3, 0.5f, 10);
    EXPECT_TRUE(Near(proj.MultiplyPoint({-4, -2, -0.5f}), Vector3{-1, -1, -1}, 1e-5f));
    EXPECT_TRUE(Near(proj.MultiplyPoint({4, 3, -10}), Vector3{1, 1, 1}, 1e-5f));
    // The centre of the box: y is (-2 + 3) / 2 and z is -(0.5 + 10) / 2.
    EXPECT_TRUE(Near(proj.MultiplyPoint({0, 0.5f, -5.25f}), Vector3{0, 0, 0}, 1e-5f));
}

TEST(Matrix4x4, CameraLookingDownPlusZRendersUnmirrored) {
    // A camera at (1, 2, 3) turned to look along world +X; its right is then world -Z.
    Vector3 position{1, 2, 3};
    Quaternion rotation = Quaternion::Euler(0, 90, 0);
    Matrix4x4 view = Matrix4x4::WorldToCameraMatrix(position, rotation);
    Matrix4x4 viewProj = Matrix4x4::Perspective(60, 1.5f, 0.1f, 50) * view;
    // Five units ahead of the camera become z = -5 in view space.
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(position + Vector3{5, 0, 0}), Vector3{0, 0, -5}, 1e-5f));
    Vector3 ahead = viewProj.MultiplyPoint(position + Vector3{5, 0, 0});
    EXPECT_TRUE(Near(Vector2(ahead), Vector2::Zero(), 1e-5f));
    EXPECT_GT(ahead.z, -1.0f);
    EXPECT_LT(ahead.z, 1.0f);
    EXPECT_GT(viewProj.MultiplyPoint(position + Vector3{5, 0, -1}).x, 0.0f); // to its right: right of screen
    EXPECT_GT(viewProj.MultiplyPoint(position + Vector3{5, 1, 0}).y, 0.0f);  // above: top of screen
    // Behind the camera w is -5, and the divide flips the sign of z, giving about 1.04, just past
    // the far limit.
    EXPECT_GT(viewProj.MultiplyPoint(position + Vector3{-5, 0, 0}).z, 1.0f); // behind: clipped away
    // It is the inverse of the camera's transform with Z negated.
    Matrix4x4 expected =
        Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(position, rotation, Vector3::One()).Inverse();
    EXPECT_TRUE(Matrix4x4::Approximately(view, expected, 1e-5f));
}

TEST(Matrix4x4, MultiplyPointDividesByW) {
    Matrix4x4 m = Matrix4x4::Identity();
    m(3, 3) = 2.0f;
    // The bottom row makes w = 2, so MultiplyPoint halves the point, while MultiplyPoint3x4
    // ignores that row.
    EXPECT_EQ(m.MultiplyPoint({2, 4, 6}), (Vector3{1, 2, 3}));
    EXPECT_EQ(m.MultiplyPoint3x4({2, 4, 6}), (Vector3{2, 4, 6}));
    EXPECT_EQ(Matrix4x4::Translate({1, 1, 1}).MultiplyVector({2, 4, 6}), (Vector3{2, 4, 6}));
}

} // namespace
