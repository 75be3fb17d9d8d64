/*
 * Checks rotations built from Euler angles, axes and directions, and the ways of combining,
 * inverting and blending them. Angles are in degrees, and a product applies its right operand
 * first. q and -q describe the same rotation, so results are mostly compared through a check that
 * ignores the sign, or by what they do to a vector. Inputs without a direction, such as a zero
 * axis or zero quaternion, give identity.
 */
#include "MathTestUtil.h"

#include <random>

using namespace engine;
using mathtest::Near;
using mathtest::SameAngle;

namespace {

// Approximately already treats q and -q as the same rotation.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float eps = 1e-4f) {
    return Near(a, b, eps);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Vector3 angles[] = {{0, 0, 0},       {30, 0, 0},    {0, 45, 0},      {0, 0, 60},   {10, 20, 30},
                              {-45, 170, -90}, {89, 300, 15}, {120, -60, 200}, {90, 90, 90}, {-90, 0, 45}};
    for (const Vector3& e : angles) {
        SCOPED_TRACE(mathtest::Str(e));
        // Read from right to left: roll about Z, then pitch about X, then yaw about Y. Building it
        // from AngleAxis gives a reference that does not go through Euler.
        Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                              Quaternion::AngleAxis(e.x, Vector3::Right()) *
                              Quaternion::AngleAxis(e.z, Vector3::Forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed, 1e-5f));
        EXPECT_EQ(Quaternion::Euler(e), Quaternion::Euler(e.x, e.y, e.z));
    }

    // What each angle does to the axes, and which order tells them apart.
    struct Case {
        Vector3 euler, v, rotated;
    } cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},  // positive yaw turns right
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},   // positive pitch looks down
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},       // positive roll lifts the right side
        {{0, 90, 90}, Vector3::Right(), Vector3::Up()},      // roll before yaw (yaw first gives Back)
        {{90, 90, 0}, Vector3::Up(), Vector3::Right()},      // pitch before yaw (yaw first gives Forward)
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()}, // roll before pitch (pitch first gives Up)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mathtest::Str(c.euler));
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.v, c.rotated, 1e-5f));
    }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // Angles come back in [0, 360), so -10 reads as 350. At a pitch of 90 yaw and roll turn about
    // the same line and only their difference is left: 30 - 20 = 10. At -90 it is their sum: 30 +
    // 20 = 50.
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 400, 0}, {45, 40, 0}},
        {{-80, 180, 270}, {280, 180, 270}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{89, 45, 10}, {89, 45, 10}},
        {{-89.9f, 10, 20}, {270.1f, 10, 20}},
        // Beyond +-90 pitch the same rotation is written with x folded back.
        {{120, 0, 0}, {60, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        // Straight up or down: the turn about the vertical goes into y, z becomes 0.
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mathtest::Str(c.in));
        Quaternion q = Quaternion::Euler(c.in);
        Vector3 e = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The upper end is excluded, so a full turn has to come back as 0.
            EXPECT_LT(e[i], 360.0f);
            // The angles are compared modulo 360, since rounding may turn an expected 0 into a
            // value just below 360.
            EXPECT_TRUE(SameAngle(e[i], c.out[i], 2e-3f)) << "component " << i << " of " << mathtest::Str(e);
        }
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q));
    }

    // Any rotation comes back, including ones near the poles.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> component(-1.0f, 1.0f);
    for (int i = 0; i < 500; ++i) {
        // Braces evaluate their elements from left to right, which fixes which draw goes to which
        // component. Normalizing then gives a unit quaternion.
        Quaternion q =
            Quaternion{component(rng), component(rng), component(rng), component(rng)}.Normalized();
        SCOPED_TRACE(mathtest::Str(q));
        Vector3 e = q.EulerAngles();
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 2e-4f));
        // Pitch stays within a quarter turn of level; steeper rotations are expressed through yaw
        // and roll instead.
        EXPECT_TRUE(e.x <= 90.0f + 1e-3f || e.x >= 270.0f - 1e-3f);
    }
}

TEST(Quaternion, LookRotationOfEachAxis) {
    // Covers the awkward inputs too: up parallel to forward, which leaves the roll to a fallback,
    // vectors that are not unit length, and a zero forward, which gives identity.
    struct Case {
        Vector3 forward, up, euler;
    } cases[] = {
        {Vector3::Forward(), Vector3::Up(), {0, 0, 0}},
        {Vector3::Right(), Vector3::Up(), {0, 90, 0}},
        {Vector3::Back(), Vector3::Up(), {0, 180, 0}},
        {Vector3::Left(), Vector3::Up(), {0, 270, 0}},
        {Vector3::Up(), Vector3::Up(), {270, 0, 0}},
        {Vector3::Down(), Vector3::Up(), {90, 0, 0}},
        {Vector3::Forward(), Vector3::Right(), {0, 0, 270}},
        {Vector3::Forward(), Vector3::Down(), {0, 0, 180}},
        {Vector3::Up(), Vector3::Back(), {270, 0, 0}},
        {Vector3::Right() * 5.0f, Vector3::Up() * 0.1f, {0, 90, 0}},
        {Vector3::Zero(), Vector3::Up(), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mathtest::Str(c.forward) + " up " + mathtest::Str(c.up));
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(SameRotation(q, Quaternion::Euler(c.euler)));
        // A zero forward has no direction to compare with.
        if (c.forward != Vector3::Zero()) {
            EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.Normalized(), 1e-5f));
        }
    }
    // Up is kept as close as the forward direction allows.
    Quaternion q = Quaternion::LookRotation(Vector3{0, 1, 1}, Vector3::Up());
    // Removing from up its part along forward leaves (0, 1, 0) - (0, 0.5, 0.5) = (0, 0.5, -0.5),
    // which points along (0, 1, -1).
    EXPECT_TRUE(Near(q * Vector3::Up(), Vector3{0, 1, -1}.Normalized(), 1e-5f));
    EXPECT_TRUE(Near(q * Vector3::Right(), Vector3::Right(), 1e-5f));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity());
}

TEST(Quaternion, FromToRotationTurnsTheShortestWay) {
    // Opposite vectors are the hard rows: their cross product is zero, so it cannot supply the
    // axis and another one must be chosen.
    struct Case {
        Vector3 from, to;
    } cases[] = {
        {Vector3::Forward(), Vector3::Right()}, {Vector3{1, 2, 3}, Vector3{-3, 0.5f, 2}},
        {Vector3::Up(), Vector3::Up()},         {Vector3::Forward(), Vector3::Back()},
        {Vector3::Up(), Vector3::Down()},       {Vector3{1, 1, 0}, Vector3{-2, -2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mathtest::Str(c.from) + " -> " + mathtest::Str(c.to));
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized(), 1e-5f));
        // Reaching the target is not enough, since an added twist about it would pass the check
        // above. Equal angles show that no extra turn was made.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 1e-3f);
    }
    // Turning a horizontal direction around stays upright.
    EXPECT_TRUE(
        Near(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Up(), Vector3::Up()));
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(Quaternion, AngleAxisRoundTrip) {
    struct Case {
        float angle;
        Vector3 axis;
    } cases[] = {{90, Vector3::Up()},
                 {30, Vector3{1, 1, 0}},
                 {270, Vector3::Right() * 4.0f},
                 {1e-3f, Vector3::Forward()}};
    for (const Case& c : cases) {
        float angle;
        Vector3 axis;
        // The axis comes back at unit length, and 270 stays 270 instead of turning into 90 about
        // the opposite axis.
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.angle, 2e-3f);
        EXPECT_TRUE(Near(axis, c.axis.Normalized(), 1e-4f));
    }
    // Starts at a non-zero value so that leaving the angle unwritten would fail. No rotation has
    // no axis of its own, and Right is the one reported.
    float angle = 5.0f;
    Vector3 axis;
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::Right());
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, ProductAppliesRightOperandFirst) {
    Quaternion yaw = Quaternion::AngleAxis(90, Vector3::Up());
    Quaternion pitch = Quaternion::AngleAxis(90, Vector3::Right());
    // Pitch first sends Forward down, and yaw leaves Down alone.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), Vector3::Down(), 1e-5f));
    // Yaw first sends Forward to Right, which is the pitch axis, so the pitch then leaves it
    // alone.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::Forward(), Vector3::Right(), 1e-5f));
    Quaternion a = Quaternion::Euler(10, 70, -30), b = Quaternion::Euler(-50, 5, 120);
    Vector3 v{1, -2, 3};
    EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-5f));
    EXPECT_NEAR((a * v).Magnitude(), v.Magnitude(), 1e-5f);
}

TEST(Quaternion, InverseUndoes) {
    Quaternion q = Quaternion::Euler(33, -120, 75);
    Vector3 v{4, 5, -6};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
    EXPECT_TRUE(SameRotation(q * q.Inverse(), Quaternion::Identity(), 1e-6f));
    // A non-unit quaternion still inverts as a quaternion.
    Quaternion scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    // The inverse is the conjugate divided by the squared length. The length here is 2, so the
    // divisor is 4; for a unit quaternion it is 1 and would go unnoticed.
    EXPECT_TRUE(SameRotation(scaled * scaled.Inverse(), Quaternion::Identity(), 1e-6f));
}

TEST(Quaternion, AngleBetweenRotations) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0)), 20.0f, 1e-3f);
    Quaternion q = Quaternion::Euler(20, 30, 40);
    // The negated quaternion is the same rotation, so the angle is 0 and not 360.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-4f);
    // The cosine of half this angle differs from 1 by about 4e-9, which a float cannot hold.
    // Taking the arc cosine of the dot product alone would give 0.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(180, 0, 0)), 180.0f, 1e-3f);
}

TEST(Quaternion, InterpolationTakesTheShortWay) {
    Quaternion a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
    // The same rotation as b with the opposite sign. Blending towards it without flipping the sign
    // would take the long way and reach yaw 225 halfway instead of 45.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    // Without clamping, t = 2 continues past b to twice its angle.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 1.5f), b));
    Quaternion near = Quaternion::Euler(0, 0.01f, 0);
    // The dot product of these two rounds to 1 in float, so weights based on the sine of the angle
    // between them would divide by zero.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, near, 0.5f), Quaternion::Euler(0, 0.005f, 0), 1e-6f));

    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30.0f), Quaternion::Euler(0, 30, 0)));
    // A step of 100 degrees exceeds the 90 that remain, so the turn stops at b.
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 100.0f), b);
}

TEST(Quaternion, NormalizedAndEquality) {
    EXPECT_TRUE(SameRotation(Quaternion{0, 2, 0, 0}.Normalized(), Quaternion{0, 1, 0, 0}, 1e-6f));
    // A zero quaternion has no length to divide by and becomes identity.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
    EXPECT_EQ(Quaternion(), Quaternion::Identity());
    Quaternion q = Quaternion::Euler(1, 2, 3);
    // Equality looks at the components, so q and -q differ here although Approximately accepts
    // them as one rotation.
    EXPECT_NE(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));
    EXPECT_TRUE(Quaternion::Approximately(q, Quaternion{-q.x, -q.y, -q.z, -q.w}));
    // The tolerance must still be tight enough to tell a 0.1 degree change of roll apart.
    EXPECT_FALSE(Quaternion::Approximately(q, Quaternion::Euler(1, 2, 3.1f)));
}

} // namespace
