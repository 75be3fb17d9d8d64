// Clip sampling: rotations and the hips offset at and between keys, looping across the seam,
// clamping when not looping, and clips read from content.
#include "tests/support/TempContent.h"

#include "engine/animation/AnimationClip.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

namespace {

// Builds clips from a few rotation keys, samples them into a HumanPose and compares the result
// with angles worked out by hand. Most tests fill a clip directly, several through the shared
// Swing curves, while the last one loads its clip from JSON through an AssetDatabase. Rotations
// are compared by the angle between them, within 0.05 degrees, so rounding in the quaternion
// components does not matter.
Quaternion AboutX(float degrees) {
    return Quaternion::AngleAxis(degrees, Vector3::Right());
}

// The arm swings 0 -> 90 -> 0 degrees about X over two seconds; the hips rise by 1 in the first.
AnimationClip& Swing(AnimationClip& clip) {
    clip.SetCurve(HumanBodyBones::LeftUpperArm, {{0, AboutX(0)}, {1, AboutX(90)}, {2, AboutX(0)}});
    // The hips curve ends at 1 s while the arm runs on to 2 s, so the hips must hold their last
    // height through the second half.
    clip.SetHipsCurve({{0, {0, 0, 0}}, {1, {0, 1, 0}}});
    return clip;
}

struct SampleCase {
    double time;
    bool loop;
    float armDegrees;
    float hipsY;
};

TEST(AnimationClip, SamplesAtAndBetweenKeys) {
    AnimationClip clip;
    Swing(clip);
    EXPECT_FLOAT_EQ(clip.Length(), 2.0f) << "length from the last key";
    // At 1.25 the arm is a quarter of the way from 90 back to 0, hence 67.5. Looped, 2.5 wraps to
    // 0.5 and 4.0 wraps to the start; there only the hips height, 0 rather than 1, tells start
    // from end, because the arm is at 0 degrees at both.
    const SampleCase cases[] = {
        {0.0, false, 0, 0}, {0.5, false, 45, 0.5f}, {1.0, false, 90, 1}, {1.25, false, 67.5f, 1},
        {2.0, false, 0, 1}, {3.0, false, 0, 1},     {-1.0, false, 0, 0}, {2.5, true, 45, 0.5f},
        {4.0, true, 0, 0},  {5.0, true, 90, 1},
    };
    for (const SampleCase& c : cases) {
        HumanPose pose;
        clip.Sample(c.time, c.loop, pose);
        EXPECT_LT(Quaternion::Angle(pose.Rotation(HumanBodyBones::LeftUpperArm), AboutX(c.armDegrees)), 0.05f)
            << "t " << c.time << " loop " << c.loop;
        EXPECT_NEAR(pose.hipsOffset.y, c.hipsY, 1e-4f) << "t " << c.time << " loop " << c.loop;
    }
}

TEST(AnimationClip, LoopRunsFromTheLastKeyBackToTheFirstAcrossTheSeam) {
    // Keys at 0.5 (0 deg) and 1.5 (90 deg) in a 2 s loop: the seam spans 1.5 -> 2.5, i.e. 1 s.
    AnimationClip clip;
    // The last key is at 1.5, so the length has to be set by hand to leave a gap between that key
    // and the end of the loop.
    clip.SetLength(2.0f);
    clip.SetCurve(HumanBodyBones::Head, {{1.5f, AboutX(90)}, {0.5f, AboutX(0)}}); // out of order on purpose
    // Looped, 1.75 is a quarter into the seam, 90 - 22.5 = 67.5, and 0.25 counts as 2.25, three
    // quarters in, leaving 22.5. Without looping the same times hold the nearest key.
    const SampleCase cases[] = {
        {1.0, true, 45, 0},     {1.75, true, 67.5f, 0}, {2.0, true, 45, 0},
        {0.25, true, 22.5f, 0}, {0.25, false, 0, 0},    {1.75, false, 90, 0},
    };
    for (const SampleCase& c : cases) {
        HumanPose pose;
        clip.Sample(c.time, c.loop, pose);
        EXPECT_LT(Quaternion::Angle(pose.Rotation(HumanBodyBones::Head), AboutX(c.armDegrees)), 0.05f)
            << "t " << c.time << " loop " << c.loop;
    }
}

TEST(AnimationClip, TimesThatAreNotNumbersSampleTheStart) {
    AnimationClip clip;
    Swing(clip);
    const double inf = std::numeric_limits<double>::infinity();
    for (double t : {std::nan(""), inf, -inf})
        for (bool loop : {false, true}) {
            HumanPose pose;
            clip.Sample(t, loop, pose);
            EXPECT_LT(Quaternion::Angle(pose.Rotation(HumanBodyBones::LeftUpperArm), AboutX(0)), 0.05f)
                << "t " << t << " loop " << loop;
            // This check separates start from end: the arm is at 0 degrees at both, but clamping
            // positive infinity to the end would give a hips height of 1.
            EXPECT_EQ(pose.hipsOffset.y, 0.0f) << "t " << t << " loop " << loop;
        }
}

TEST(AnimationClip, BonesWithoutACurveKeepTheGivenPose) {
    AnimationClip clip;
    Swing(clip);
    HumanPose pose;
    pose.Rotation(HumanBodyBones::Head) = AboutX(30);
    pose.Rotation(HumanBodyBones::LeftUpperArm) = AboutX(-30);
    clip.Sample(1.0, false, pose);
    EXPECT_TRUE(Quaternion::Approximately(pose.Rotation(HumanBodyBones::Head), AboutX(30)));
    EXPECT_TRUE(clip.Animates(HumanBodyBones::LeftUpperArm));
    EXPECT_FALSE(clip.Animates(HumanBodyBones::Head));
}

TEST(AnimationClip, ReadsFromContentWithEulerKeysInAnyOrder) {
    Engine engine;
    TempContent content({
        {"clips/Wave.asset.json", R"({"type": "AnimationClip", "fields": {
            "_curves": [{"bone": "RightUpperArm", "keys": [{"time": 0.8, "rotation": [0, 0, 90]},
                                                          {"time": 0, "rotation": [0, 0, 0]}]}],
            "_events": [{"time": 0.4, "functionName": "OnWave", "intParameter": 2}]}})"},
        {"build.json", R"({"scenes": [], "preload": []})"},
    });
    AssetDatabase db(content.Dir());
    auto* clip = db.Find<AnimationClip>("clips/Wave");
    ASSERT_NE(clip, nullptr);
    // The length comes from the latest time, 0.8, although that key is listed first.
    EXPECT_FLOAT_EQ(clip->Length(), 0.8f);
    HumanPose pose;
    clip->Sample(0.4, false, pose);
    EXPECT_LT(Quaternion::Angle(pose.Rotation(HumanBodyBones::RightUpperArm),
                                Quaternion::AngleAxis(45, Vector3::Forward())),
              0.05f);
    ASSERT_EQ(clip->Events().size(), 1u);
    EXPECT_EQ(clip->Events()[0].functionName, "OnWave");
    EXPECT_EQ(clip->Events()[0].intParameter, 2);
}

} // namespace
