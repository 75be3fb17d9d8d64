/*
 * Checks the scalar helpers: wrapping, rounding, interpolation, angles and damped motion. Most are
 * pure functions tested by value, with the edge inputs (negative, halfway, zero-width, empty) next
 * to the ordinary ones. SmoothDamp is the exception, since it carries a velocity from call to call
 * and is therefore run frame by frame.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

using engine::Mathf;

namespace {

TEST(Mathf, RepeatPingPongAndDeltaAngleWrapNegatives) {
    // Repeat folds t into one length, so -1 with length 3 gives 2. PingPong has a period of twice
    // the length: 4 lies on the way back, giving 6 - 4 = 2.
    struct Case {
        float t, length, repeat, pingPong;
    } cases[] = {
        {0.0f, 3.0f, 0.0f, 0.0f},  {1.0f, 3.0f, 1.0f, 1.0f},  {4.0f, 3.0f, 1.0f, 2.0f},
        {7.0f, 3.0f, 1.0f, 1.0f},  {-1.0f, 3.0f, 2.0f, 1.0f}, {-0.5f, 2.0f, 1.5f, 0.5f},
        {-4.0f, 3.0f, 2.0f, 2.0f}, {7.5f, 2.5f, 0.0f, 2.5f},  {-7.5f, 2.5f, 0.0f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " length=" << c.length);
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f);
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f);
    }
    // A tiny negative time must not wrap to length itself.
    EXPECT_LT(Mathf::Repeat(-1e-7f, 1.0f), 1.0f + 1e-7f);

    // The delta is the short way round, within (-180, 180]. From 350 to 10 is +20, and an exact
    // half turn comes out as +180 from either side.
    struct AngleCase {
        float current, target, delta;
    } angles[] = {
        {350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f}, {0.0f, -270.0f, 90.0f},  {-190.0f, 170.0f, 0.0f},
        {0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f}, {-720.0f, 45.0f, 45.0f}, {90.0f, -90.0f, 180.0f},
    };
    for (const AngleCase& c : angles) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
    }
}

TEST(Mathf, RoundGoesToEvenOnHalves) {
    // The awkward rows rule out adding 0.5 and taking the floor. 0.49999997 is the float just
    // below one half, and that sum would round to 1. 8388609 is 2^23 + 1, where floats have no
    // fraction bits, and the sum would land on 8388610. A result of -0 also passes for 0, because
    // the two compare equal.
    struct Case {
        float v, rounded;
    } cases[] = {
        {0.5f, 0.0f},
        {1.5f, 2.0f},
        {2.5f, 2.0f},
        {3.5f, 4.0f},
        {-0.5f, 0.0f},
        {-1.5f, -2.0f},
        {-2.5f, -2.0f},
        {0.49999997f, 0.0f},
        {2.5000002f, 3.0f},
        {-2.4999998f, -2.0f},
        {1.2f, 1.0f},
        {-1.7f, -2.0f},
        {8388609.0f, 8388609.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.v), c.rounded) << c.v;
        EXPECT_EQ(Mathf::RoundToInt(c.v), static_cast<int>(c.rounded)) << c.v;
    }
    // Floor goes towards minus infinity, where a plain cast to int would cut -0.5 to 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(2.0001f), 3);
}

TEST(Mathf, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so its sign bit must not decide the result.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
}

TEST(Mathf, InterpolationClampsAndDegenerateRangesAreSafe) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // The range may run downwards: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    // A range of zero width gives 0 instead of dividing by zero.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-2.0f, -1.0f, 1.0f), -1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // The step of 3 is larger than the remaining 1, so the result stops at the target.
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Mathf::SmoothStep(10.0f, 20.0f, 0.5f), 15.0f);
    // The curve is t * t * (3 - 2t): at 0.25 that is 0.0625 * 2.5 = 0.15625, or 1.5625 of the
    // range of 10.
    EXPECT_NEAR(Mathf::SmoothStep(10.0f, 20.0f, 0.25f), 11.5625f, 1e-5f);
    EXPECT_EQ(Mathf::SmoothStep(10.0f, 20.0f, 2.0f), 20.0f);
}

TEST(Mathf, AnglesInterpolateTheShortWayRound) {
    // The result is not wrapped: 350 plus half of the 20 degree delta is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 0.25f), 5.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // The step covers the remaining 20 degrees, so the target is returned as given, 10 and not
    // 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f, 1e-4f);
}

TEST(Mathf, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the operands: about 0.001 passes near 10000, while 0.00001 fails
    // near 1.
    EXPECT_TRUE(Mathf::Approximately(10000.0f, 10000.001f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(Mathf, SmoothDampFollowsCriticallyDampedSpringWithoutOvershoot) {
    const float dt = 1.0f / 60.0f;
    // SmoothDamp updates velocity by reference. It must survive between frames of one motion and
    // be reset before the next, or the old speed carries over.
    float value = 0.0f, velocity = 0.0f, maxSeen = 0.0f;
    // Critical damping leaves (1 + 2) e^-2 of the distance after one smooth time.
    for (int frame = 0; frame < 30; ++frame)
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.5f, Mathf::Infinity, dt);
    // Thirty frames of 1/60 s make 0.5 s, one smooth time. The expected value is about 5.94, and
    // the tolerance leaves room for stepping in frames.
    EXPECT_NEAR(value, 10.0f * (1.0f - 3.0f * std::exp(-2.0f)), 0.05f);
    // Ten more seconds, or twenty smooth times, let the value settle while the highest value seen
    // is recorded to catch overshoot.
    for (int frame = 0; frame < 600; ++frame) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.5f, Mathf::Infinity, dt);
        maxSeen = std::max(maxSeen, value);
    }
    EXPECT_LE(maxSeen, 10.0f);
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    // The speed limit holds every frame.
    value = 0.0f;
    velocity = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        float before = value;
        value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.2f, 5.0f, dt);
        // The speed is measured from the actual movement, not from the velocity variable; the
        // small margin covers float rounding.
        EXPECT_LE((value - before) / dt, 5.0f + 1e-3f);
    }

    // A paused frame changes nothing.
    float v = 2.0f;
    // With a time step of zero, a velocity derived as change over time would divide by zero, so
    // value and velocity must both come back unchanged.
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 10.0f, v, 0.5f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_EQ(v, 2.0f);
}

TEST(Mathf, MinMaxOfLists) {
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 7.0f}), 7.0f);
    // An empty list has no largest element and yields 0.
    EXPECT_EQ(Mathf::Max({}), 0.0f);
}

} // namespace
