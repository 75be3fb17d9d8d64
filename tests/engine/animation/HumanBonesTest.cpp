// The bone numbers content and the game rely on, and names that read back as the same bone.
#include "engine/animation/HumanBodyBones.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

// Pins the integer values of the bone enum and the mapping between bones and names. Chosen
// enumerators are checked against literal numbers, so inserting or reordering bones ahead of them
// fails here, and each index below HUMAN_BONE_COUNT goes to its name and back.
TEST(HumanBodyBones, NumbersAreTheOnesTheGameNames) {
    const std::pair<HumanBodyBones, int> fixed[] = {
        {HumanBodyBones::Hips, 0},        {HumanBodyBones::LeftUpperLeg, 1},
        {HumanBodyBones::RightFoot, 6},   {HumanBodyBones::Spine, 7},
        {HumanBodyBones::Chest, 8},       {HumanBodyBones::Neck, 9},
        {HumanBodyBones::Head, 10},       {HumanBodyBones::LeftUpperArm, 13},
        {HumanBodyBones::RightHand, 18},  {HumanBodyBones::RightLittleDistal, 53},
        {HumanBodyBones::UpperChest, 54}, {HumanBodyBones::LastBone, 55},
    };
    for (auto [bone, id] : fixed)
        EXPECT_EQ(static_cast<int>(bone), id) << HumanBoneName(bone);
}

TEST(HumanBodyBones, EveryNameReadsBackAsItsBone) {
    for (int i = 0; i < HUMAN_BONE_COUNT; ++i) {
        auto bone = static_cast<HumanBodyBones>(i);
        std::string_view name = HumanBoneName(bone);
        ASSERT_FALSE(name.empty()) << i;
        HumanBodyBones back;
        ASSERT_TRUE(TryParseHumanBone(name, back)) << name;
        EXPECT_EQ(back, bone);
    }
    // Starts as a real bone so the last check can show that failed parses leave the output
    // untouched. The end marker is not accepted as a name, and case matters.
    HumanBodyBones out = HumanBodyBones::Head;
    EXPECT_FALSE(TryParseHumanBone("LastBone", out));
    EXPECT_FALSE(TryParseHumanBone("head", out));
    EXPECT_EQ(out, HumanBodyBones::Head);
    // One past LastBone, which is 55: a value outside the enum gives an empty name.
    EXPECT_EQ(HumanBoneName(static_cast<HumanBodyBones>(56)), "");
}
