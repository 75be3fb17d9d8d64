// The humanoid bones every character skeleton is described by, numbered as content and the game
// refer to them (hips 0, spine 7, chest 8, head 10, upper chest 54). Clips animate these bones and
// each skeleton maps them to its own nodes (BoneMap).
#pragma once

#include <string_view>

namespace engine {

enum class HumanBodyBones {
    Hips = 0,
    LeftUpperLeg = 1,
    RightUpperLeg = 2,
    LeftLowerLeg = 3,
    RightLowerLeg = 4,
    LeftFoot = 5,
    RightFoot = 6,
    Spine = 7,
    Chest = 8,
    Neck = 9,
    Head = 10,
    LeftShoulder = 11,
    RightShoulder = 12,
    LeftUpperArm = 13,
    RightUpperArm = 14,
    LeftLowerArm = 15,
    RightLowerArm = 16,
    LeftHand = 17,
    RightHand = 18,
    LeftToes = 19,
    RightToes = 20,
    LeftEye = 21,
    RightEye = 22,
    Jaw = 23,
    LeftThumbProximal = 24,
    LeftThumbIntermediate = 25,
    LeftThumbDistal = 26,
    LeftIndexProximal = 27,
    LeftIndexIntermediate = 28,
    LeftIndexDistal = 29,
    LeftMiddleProximal = 30,
    LeftMiddleIntermediate = 31,
    LeftMiddleDistal = 32,
    LeftRingProximal = 33,
    LeftRingIntermediate = 34,
    LeftRingDistal = 35,
    LeftLittleProximal = 36,
    LeftLittleIntermediate = 37,
    LeftLittleDistal = 38,
    RightThumbProximal = 39,
    RightThumbIntermediate = 40,
    RightThumbDistal = 41,
    RightIndexProximal = 42,
    RightIndexIntermediate = 43,
    RightIndexDistal = 44,
    RightMiddleProximal = 45,
    RightMiddleIntermediate = 46,
    RightMiddleDistal = 47,
    RightRingProximal = 48,
    RightRingIntermediate = 49,
    RightRingDistal = 50,
    RightLittleProximal = 51,
    RightLittleIntermediate = 52,
    RightLittleDistal = 53,
    UpperChest = 54,
    LastBone = 55, // the count, not a bone
};

inline constexpr int HUMAN_BONE_COUNT = static_cast<int>(HumanBodyBones::LastBone);

// "Hips", "LeftUpperLeg", ...; "LastBone" for the count and "" for anything out of range.
std::string_view HumanBoneName(HumanBodyBones bone);
// Case-sensitive; false for an unknown name and for "LastBone".
bool TryParseHumanBone(std::string_view name, HumanBodyBones& out);
constexpr bool IsHumanBone(HumanBodyBones bone) {
    return static_cast<int>(bone) >= 0 && static_cast<int>(bone) < HUMAN_BONE_COUNT;
}

} // namespace engine
