/*
 * Checks the vector types against small cases worked out by hand, with no state shared between
 * tests. Signed angles are also compared with the unsigned angle and with a quaternion rotation,
 * so all three have to agree on handedness and units. Several limits and zero-length inputs are
 * compared exactly, because there a fixed value is expected rather than a computed one.
 */
#include "MathTestUtil.h"

using namespace engine;
using mathtest::Near;

namespace {

TEST(Vector3, AxesAreLeftHanded) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(-Vector3::Forward(), Vector3::Back());
    EXPECT_EQ(-Vector3::Right(), Vector3::Left());
    EXPECT_EQ(-Vector3::Up(), Vector3::Down());
}

TEST(Vector3, SignedAngleIsTheAngleAxisAngle) {
    struct Case {
        Vector3 from, to, axis;
        float angle;
    } cases[] = {
        {Vector3::Forward(), Vector3::Right(), Vector3::Up(), 90.0f},
        {Vector3::Right(), Vector3::Forward(), Vector3::Up(), -90.0f},
        {Vector3::Forward(), Vector3::Up(), Vector3::Right(), -90.0f},
        {Vector3::Up(), Vector3::Forward(), Vector3::Right(), 90.0f},
        {Vector3::Right(), Vector3::Up(), Vector3::Forward(), 90.0f},
        {Vector3::Forward(), Vector3::Right(), Vector3::Down(), -90.0f},
        {Vector3{1, 0, 1}, Vector3{-1, 0, 1}, Vector3::Up(), -90.0f},
        // The axis need not be perpendicular, only on the right side.
        {Vector3::Forward(), Vector3{1, 0, 1}, Vector3{0, 1, 1}, 45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mathtest::Str(c.from) + " -> " + mathtest::Str(c.to) + " about " +
                     mathtest::Str(c.axis));
        float angle = Vector3::SignedAngle(c.from, c.to, c.axis);
        EXPECT_NEAR(angle, c.angle, 1e-4f);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), std::fabs(c.angle), 1e-4f);
        // Turning about a tilted axis sweeps a cone, so from would not land on to. The last case
        // has axis (0, 1, 1) and a dot product of 1 with forward, and skips the rotation check.
        bool axisPerpendicular = Vector3::Dot(c.axis, c.from) == 0.0f && Vector3::Dot(c.axis, c.to) == 0.0f;
        if (axisPerpendicular) {
            EXPECT_TRUE(
                Near((Quaternion::AngleAxis(angle, c.axis) * c.from).Normalized(), c.to.Normalized()));
        }
    }
    // Opposite vectors have a zero cross product, which gives no side to take the sign from; the
    // result must then be +180, not -180 or 0.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Back(), Vector3::Up()), 180.0f, 1e-4f);
}

TEST(Vector2, SignedAngleIsCounterClockwise) {
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2{1, 1}, Vector2::Left()), 135.0f, 1e-4f);
    // For exactly opposite 2D vectors either sign is accepted, hence the fabs.
    EXPECT_NEAR(std::fabs(Vector2::SignedAngle(Vector2::Right(), Vector2::Left())), 180.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Angle(Vector2::Up(), Vector2{1, -1}), 135.0f, 1e-4f);
}

TEST(Vector3, AngleStaysPreciseForNearlyParallelVectors) {
    // acos of a dot product this close to 1 rounds to 0 in float.
    EXPECT_NEAR(Vector3::Angle(Vector3{1, 0, 0}, Vector3{1, 1e-4f, 0}), 1e-4f * Mathf::RAD2DEG, 1e-7f);
    EXPECT_NEAR(Vector3::Angle(Vector3{2, 0, 0}, Vector3{0, 0, 5}), 90.0f, 1e-5f);
    // A zero vector has no direction; the angle is defined as 0 instead of NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
}

TEST(Vector3, NormalizedLeavesTinyVectorsAtZero) {
    EXPECT_TRUE(Near(Vector3{3, 0, 4}.Normalized(), Vector3{0.6f, 0, 0.8f}, 1e-6f));
    // A length of 1e-7 counts as zero: the result is exactly the zero vector, not a unit vector
    // blown up from noise.
    EXPECT_EQ(Vector3(1e-7f, 0, 0).Normalized(), Vector3::Zero());
    Vector3 v{0, -2, 0};
    v.Normalize();
    EXPECT_EQ(v, Vector3::Down());
    EXPECT_EQ(Vector2(1e-7f, 0).Normalized(), Vector2::Zero());
    EXPECT_EQ((Vector4{0, 0, 0, 2}.Normalized()), (Vector4{0, 0, 0, 1}));
}

TEST(Vector3, ProjectionsAndReflection) {
    Vector3 v{3, 4, 5};
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3{0, 2, 0}), Vector3{0, 4, 0}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3{0, 2, 0}), Vector3{3, 0, 5}));
    // A zero-length target must not lead to a division by its squared length.
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    // v - 2 * dot(v, n) * n with a dot product of -1 gives (1, -1, 0) + (0, 2, 0) = (1, 1, 0).
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3{1, -1, 0}, Vector3::Up()), Vector3{1, 1, 0}));
    EXPECT_TRUE(Near(Vector2::Reflect(Vector2{1, -1}, Vector2::Up()), Vector2{1, 1}));
}

TEST(Vector3, MoveTowardsAndClampMagnitudeStopAtTheLimit) {
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::Zero(), Vector3{10, 0, 0}, 3.0f), Vector3{3, 0, 0}));
    // Only 1 unit remains and the step is 3, so the result is the target itself, compared exactly.
    EXPECT_EQ(Vector3::MoveTowards(Vector3{9, 0, 0}, Vector3{10, 0, 0}, 3.0f), (Vector3{10, 0, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3{0, 0, 10}, 2.0f), Vector3{0, 0, 2}));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0, 1, 0}, 2.0f), Vector3::Up());
    EXPECT_TRUE(Near(Vector2::MoveTowards(Vector2::Zero(), Vector2{0, -4}, 1.0f), Vector2{0, -1}));
    // The length is 5, so clamping to 1 divides both components by 5.
    EXPECT_TRUE(Near(Vector2::ClampMagnitude(Vector2{3, 4}, 1.0f), Vector2{0.6f, 0.8f}));
    EXPECT_TRUE(Near(Vector4::MoveTowards(Vector4::Zero(), Vector4{0, 0, 0, 4}, 1.0f), Vector4{0, 0, 0, 1}));
}

TEST(Vector3, SlerpTurnsAndScalesSeparately) {
    // The direction turns halfway, 45 degrees, while the length goes separately from 2 to 4 and
    // reaches 3. A plain lerp would give (1, 0, 2) instead.
    Vector3 half = Vector3::Slerp(Vector3::Right() * 2.0f, Vector3::Forward() * 4.0f, 0.5f);
    EXPECT_TRUE(Near(half, Vector3{1, 0, 1}.Normalized() * 3.0f));
    // Opposite directions still turn through a perpendicular, keeping the length.
    Vector3 across = Vector3::Slerp(Vector3::Forward(), Vector3::Back(), 0.5f);
    // Which perpendicular is taken is left open, so only the length and the right angle are
    // checked.
    EXPECT_NEAR(across.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(across, Vector3::Forward()), 0.0f, 1e-5f);
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Right(), Vector3::Up(), 2.0f), Vector3::Up()));
    // Unclamped, t = 2 turns twice the 90 degrees from right to up and ends at left; the clamped
    // call above stops at up.
    EXPECT_TRUE(Near(Vector3::SlerpUnclamped(Vector3::Right(), Vector3::Up(), 2.0f), Vector3::Left()));
}

TEST(Vector3, RotateTowardsStepsInDegrees) {
    // The angle moves 30 of the 90 degrees, and the length moves from 1 towards 3 by at most 0.5,
    // giving 1.5.
    Vector3 v = Vector3::RotateTowards(Vector3::Forward(), Vector3::Right() * 3.0f, 30.0f, 0.5f);
    EXPECT_TRUE(Near(v.Normalized(), Quaternion::AngleAxis(30.0f, Vector3::Up()) * Vector3::Forward()));
    EXPECT_NEAR(v.Magnitude(), 1.5f, 1e-5f);
    EXPECT_TRUE(
        Near(Vector3::RotateTowards(Vector3::Forward(), Vector3::Right(), 120.0f, 1.0f), Vector3::Right()));
}

TEST(Vector3, SmoothDampArrivesWithoutOvershoot) {
    Vector3 target{4, -2, 1}, current, velocity;
    // 600 steps of 1/60 make ten seconds, long against the smooth time of 0.3. The velocity must
    // be carried from one call to the next.
    for (int frame = 0; frame < 600; ++frame) {
        current = Vector3::SmoothDamp(current, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        // A positive dot product means current has passed the target along its direction from the
        // origin; 1e-4 leaves room for rounding.
        ASSERT_LE(Vector3::Dot(current - target, target), 1e-4f) << "frame " << frame;
    }
    EXPECT_TRUE(Near(current, target, 1e-3f));
    Vector2 c2, v2;
    for (int frame = 0; frame < 600; ++frame)
        c2 = Vector2::SmoothDamp(c2, Vector2{1, 1}, v2, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    EXPECT_TRUE(Near(c2, Vector2{1, 1}, 1e-3f));
}

TEST(Vector3, ConversionsDropOrZeroTheMissingComponents) {
    EXPECT_EQ(Vector3(Vector2{1, 2}), (Vector3{1, 2, 0}));
    EXPECT_EQ(Vector2(Vector3{1, 2, 3}), (Vector2{1, 2}));
    EXPECT_EQ(Vector4(Vector3{1, 2, 3}), (Vector4{1, 2, 3, 0}));
    EXPECT_EQ(Vector4(Vector3{1, 2, 3}, 1.0f), (Vector4{1, 2, 3, 1}));
    EXPECT_EQ(Vector3(Vector4{1, 2, 3, 4}), (Vector3{1, 2, 3}));
}

TEST(Vector3, ArithmeticAndIndexing) {
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[2], 3.0f);
    v[1] = 5.0f;
    EXPECT_EQ(v, (Vector3{1, 5, 3}));
    EXPECT_EQ(Vector3::Scale(v, Vector3{2, 0, -1}), (Vector3{2, 0, -3}));
    // 2v - v / 2 is 1.5v, here 1.5 * (1, 5, 3).
    EXPECT_EQ(2.0f * v - v / 2.0f, (Vector3{1.5f, 7.5f, 4.5f}));
    EXPECT_EQ(Vector3::Lerp(Vector3::Zero(), v, 2.0f), v);
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::Zero(), v, 2.0f), v * 2.0f);
    EXPECT_EQ(Vector3::Min(v, Vector3{2, 2, 2}), (Vector3{1, 2, 2}));
    EXPECT_EQ(Vector3::Max(v, Vector3{2, 2, 2}), (Vector3{2, 5, 3}));
    EXPECT_NEAR(Vector3::Distance(Vector3::Zero(), Vector3{2, 3, 6}), 7.0f, 1e-6f);
    // A difference of 1e-4 must count as unequal, while Approximately still accepts one of 1e-6.
    EXPECT_NE(v, (Vector3{1, 5, 3.0001f}));
    EXPECT_TRUE(Vector3::Approximately(v, Vector3{1, 5, 3.000001f}));
    Vector2 w{3, 4};
    EXPECT_EQ(w[1], 4.0f);
    EXPECT_EQ(w.Magnitude(), 5.0f);
    EXPECT_EQ(Vector2::Scale(w, Vector2{2, -1}), (Vector2{6, -4}));
    Vector4 q{1, 2, 3, 4};
    EXPECT_EQ(q[3], 4.0f);
    EXPECT_EQ(Vector4::Dot(q, Vector4::One()), 10.0f);
}

} // namespace
