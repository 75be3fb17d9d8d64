/*
 * Checks curve evaluation and key editing against values worked out by hand. Evaluation is tested
 * from single segments up to many keys, and then outside the key range, where the wrap modes
 * decide. The editing tests rely on keys being kept sorted with unique times, so an edit can
 * change a key's index, and they check the index that AddKey and MoveKey return. Keyframe
 * arguments are time, value, incoming tangent and outgoing tangent.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

namespace {

TEST(AnimationCurve, HermiteUsesTheKeysTangentsInValuePerSecond) {
    // Hand-computed: s = 0.25 of a 2 s segment gives
    // 0.84375 * 1 + 0.140625 * 2 * 3 + 0.15625 * 5 - 0.046875 * 2 * 1 = 2.375.
    AnimationCurve curve{Keyframe(0, 1, 0, 3), Keyframe(2, 5, 1, 0)};
    // At t = 1, s is 0.5 and the sum is 0.5 * 1 + 0.125 * 2 * 3 + 0.5 * 5 - 0.125 * 2 * 1 = 3.5.
    // At the two ends the curve gives the key values themselves.
    struct Case {
        float t, value;
    } cases[] = {{0.0f, 1.0f}, {0.5f, 2.375f}, {1.0f, 3.5f}, {2.0f, 5.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-5f) << "t=" << c.t;

    // Zero tangents ease: 3s^2 - 2s^3.
    AnimationCurve ease = AnimationCurve::EaseInOut(1, 0, 3, 10);
    // The segment runs from 1 to 3, so t = 1.5 is s = 0.25, and 3 * 0.0625 - 2 * 0.015625 =
    // 0.15625 of the full rise of 10.
    EXPECT_NEAR(ease.Evaluate(1.5f), 10.0f * 0.15625f, 1e-5f);
    EXPECT_NEAR(ease.Evaluate(2.0f), 5.0f, 1e-5f);
    // Shows the flat start: a straight ramp would already have risen by 0.005 here, well over the
    // tolerance.
    EXPECT_NEAR(ease.Evaluate(1.001f) - ease.Evaluate(1.0f), 0.0f, 1e-4f);

    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    for (float t : {0.0f, 0.3f, 1.0f, 1.7f, 2.0f})
        EXPECT_NEAR(line.Evaluate(t), 2.0f * t, 1e-5f) << "t=" << t;
}

TEST(AnimationCurve, FindsTheRightSegmentAmongMany) {
    AnimationCurve curve;
    // Added out of order; each segment is linear with its own slope.
    curve.AddKey(Keyframe(3, 0, -2, 0));
    curve.AddKey(Keyframe(0, 0, 0, 1));
    // The incoming slope 1 and outgoing slope -2 make a corner at this key, so choosing the wrong
    // segment near it gives a wrong value.
    curve.AddKey(Keyframe(2, 2, 1, -2));
    curve.AddKey(Keyframe(1, 1, 1, 1));
    ASSERT_EQ(curve.Length(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(curve.Keys()[i].time, static_cast<float>(i));
    // On the last segment, t = 2.5 gives 2 - 2 * 0.5 = 1 and t = 2.75 gives 2 - 2 * 0.75 = 0.5.
    // The time 1.0 falls exactly on a key.
    struct Case {
        float t, value;
    } cases[] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {1.25f, 1.25f}, {2.5f, 1.0f}, {2.75f, 0.5f}};
    for (const Case& c : cases)
        EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-5f) << "t=" << c.t;
}

TEST(AnimationCurve, EmptyOneKeyAndSteppedCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    AnimationCurve one{Keyframe(2, 7)};
    for (float t : {-10.0f, 2.0f, 50.0f})
        EXPECT_EQ(one.Evaluate(t), 7.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent turns off interpolation: the left key's value holds until the time of
    // the right key is reached.
    AnimationCurve stepped{Keyframe(0, 1, 0, inf), Keyframe(1, 3, inf, 0)};
    EXPECT_EQ(stepped.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 3.0f);
    EXPECT_EQ(AnimationCurve::Constant(0, 5, 2.5f).Evaluate(3.3f), 2.5f);
}

TEST(AnimationCurve, WrapModes) {
    // A ramp from 0 at t = 1 to 2 at t = 3; the wrap offsets are relative to its start.
    struct Case {
        // The first mode applies before t = 1 and the second after t = 3.
        WrapMode pre, post;
        // The ramp is 2 long. Loop takes the offset from t = 1 modulo 2: t = 5 has offset 4 and
        // gives 0, and t = -2.5 has offset -3.5, which wraps up to 0.5. PingPong repeats every 4
        // and mirrors the second half: t = 3.5 has offset 2.5 and gives 4 - 2.5 = 1.5.
        float t, value;
    } cases[] = {
        {WrapMode::Clamp, WrapMode::Clamp, 0.0f, 0.0f},
        {WrapMode::Clamp, WrapMode::Clamp, 5.0f, 2.0f},
        {WrapMode::Loop, WrapMode::Loop, 3.5f, 0.5f},
        {WrapMode::Loop, WrapMode::Loop, 4.0f, 1.0f},
        {WrapMode::Loop, WrapMode::Loop, 5.0f, 0.0f},
        {WrapMode::Loop, WrapMode::Loop, 0.5f, 1.5f},
        {WrapMode::Loop, WrapMode::Loop, -2.5f, 0.5f},
        {WrapMode::PingPong, WrapMode::PingPong, 3.5f, 1.5f},
        {WrapMode::PingPong, WrapMode::PingPong, 4.5f, 0.5f},
        {WrapMode::PingPong, WrapMode::PingPong, 5.5f, 0.5f},
        {WrapMode::PingPong, WrapMode::PingPong, 0.5f, 0.5f},
        {WrapMode::PingPong, WrapMode::PingPong, -1.5f, 1.5f},
        // Each end has its own mode.
        {WrapMode::Clamp, WrapMode::Loop, 0.0f, 0.0f},
        {WrapMode::PingPong, WrapMode::Clamp, 9.0f, 2.0f},
    };
    for (const Case& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
        curve.SetPreWrapMode(c.pre);
        curve.SetPostWrapMode(c.post);
        EXPECT_EQ(curve.PreWrapMode(), c.pre);
        EXPECT_EQ(curve.PostWrapMode(), c.post);
        EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-5f)
            << "t=" << c.t << " pre " << static_cast<int>(c.pre) << " post " << static_cast<int>(c.post);
    }
}

TEST(AnimationCurve, KeysStaySortedAndUniqueInTime) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1, 10), 0);
    EXPECT_EQ(curve.AddKey(3, 30), 1);
    EXPECT_EQ(curve.AddKey(2, 20), 1);
    // The time 2 is taken, so the result is -1 and the existing key keeps its value of 20.
    EXPECT_EQ(curve.AddKey(2, 99), -1);
    EXPECT_EQ(curve.AddKey(Keyframe(0, 0)), 0);
    ASSERT_EQ(curve.Length(), 4);
    EXPECT_EQ(curve.Keys()[2].value, 20.0f);
    EXPECT_EQ(curve.Keys()[2].inTangent, 0.0f);

    // Moving past a neighbour re-sorts; moving onto a taken time keeps the old time.
    EXPECT_EQ(curve.MoveKey(1, Keyframe(2.5f, 15)), 2);
    EXPECT_EQ(curve.Keys()[2], Keyframe(2.5f, 15));
    // The key at index 3 already has time 3. The moved key therefore stays at 2.5 but still takes
    // the new value 16.
    EXPECT_EQ(curve.MoveKey(2, Keyframe(3, 16)), 2);
    EXPECT_EQ(curve.Keys()[2], Keyframe(2.5f, 16));
    EXPECT_EQ(curve.Keys()[3].value, 30.0f);
    EXPECT_EQ(curve.MoveKey(7, Keyframe(9, 9)), -1);

    curve.RemoveKey(0);
    // Indices outside the list are ignored, so just the key at time 0 has gone and three remain.
    curve.RemoveKey(10);
    curve.RemoveKey(-1);
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.Keys()[0].time, 2.0f);
    AnimationCurve fromList{Keyframe(1, 1), Keyframe(0, 0), Keyframe(1, 5)};
    ASSERT_EQ(fromList.Length(), 2);
    // Of two keys in a list with the same time, the first one wins: 1 is kept and 5 is dropped.
    EXPECT_EQ(fromList.Keys()[1].value, 1.0f);
}

TEST(AnimationCurve, SmoothTangentsBlendsMeanAndNeighbourSlope) {
    AnimationCurve curve{Keyframe(0, 0), Keyframe(1, 2, 4, 0), Keyframe(3, 6)};
    AnimationCurve mean = curve;
    mean.SmoothTangents(1, 0.0f);
    // Weight 0 gives the mean of the key's own tangents, (4 + 0) / 2 = 2.
    EXPECT_EQ(mean.Keys()[1].inTangent, 2.0f);
    EXPECT_EQ(mean.Keys()[1].outTangent, 2.0f);
    AnimationCurve through = curve;
    through.SmoothTangents(1, 1.0f);
    // Weight 1 uses the slopes to the neighbours: (2 - 0) / 1 and (6 - 2) / 2 are both 2.
    EXPECT_EQ(through.Keys()[1].inTangent, 2.0f);
    EXPECT_EQ(through.Keys()[1].outTangent, 2.0f);
    AnimationCurve half = curve;
    half.Keys();
    half.SmoothTangents(0, 0.5f);
    // The first key has one neighbour, with slope 2, and its own tangents average 0, so weight 0.5
    // gives 1.
    EXPECT_EQ(half.Keys()[0].inTangent, 1.0f);
    EXPECT_EQ(half.Keys()[0].outTangent, 1.0f);
    // An index past the end changes nothing, as the comparison of the whole key list confirms.
    half.SmoothTangents(5, 1.0f);
    EXPECT_EQ(half.Keys(),
              (AnimationCurve{Keyframe(0, 0, 1, 1), Keyframe(1, 2, 4, 0), Keyframe(3, 6)}).Keys());
}

} // namespace
