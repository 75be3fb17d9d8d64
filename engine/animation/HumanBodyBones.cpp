/*
 * Translates humanoid bones to and from the names used in content. One array indexed by bone value
 * serves both directions: HumanBoneName reads it by index and TryParseHumanBone searches it. The
 * enum registration at the end gives reflection its own list of the same names with explicit
 * numbers. The two lists have to agree, because RigBuilder writes names from the array into bone
 * map entries, whose bone field is a reflected enum.
 */
#include "engine/animation/HumanBodyBones.h"

#include "engine/core/Reflection.h"

#include <array>

namespace engine {

namespace {
// An entry's position is the bone's value, so nothing may be moved or inserted midway: a name
// added after Chest would shift Neck from 9 to 10 and the later bones with it. UpperChest
// accordingly stands last, at 54, not beside Chest at 8. Too many names fail to compile, but too
// few do not: the leftover slots become empty views.
constexpr std::array<std::string_view, HUMAN_BONE_COUNT> NAMES = {
    "Hips",
    "LeftUpperLeg",
    "RightUpperLeg",
    "LeftLowerLeg",
    "RightLowerLeg",
    "LeftFoot",
    "RightFoot",
    "Spine",
    "Chest",
    "Neck",
    "Head",
    "LeftShoulder",
    "RightShoulder",
    "LeftUpperArm",
    "RightUpperArm",
    "LeftLowerArm",
    "RightLowerArm",
    "LeftHand",
    "RightHand",
    "LeftToes",
    "RightToes",
    "LeftEye",
    "RightEye",
    "Jaw",
    "LeftThumbProximal",
    "LeftThumbIntermediate",
    "LeftThumbDistal",
    "LeftIndexProximal",
    "LeftIndexIntermediate",
    "LeftIndexDistal",
    "LeftMiddleProximal",
    "LeftMiddleIntermediate",
    "LeftMiddleDistal",
    "LeftRingProximal",
    "LeftRingIntermediate",
    "LeftRingDistal",
    "LeftLittleProximal",
    "LeftLittleIntermediate",
    "LeftLittleDistal",
    "RightThumbProximal",
    "RightThumbIntermediate",
    "RightThumbDistal",
    "RightIndexProximal",
    "RightIndexIntermediate",
    "RightIndexDistal",
    "RightMiddleProximal",
    "RightMiddleIntermediate",
    "RightMiddleDistal",
    "RightRingProximal",
    "RightRingIntermediate",
    "RightRingDistal",
    "RightLittleProximal",
    "RightLittleIntermediate",
    "RightLittleDistal",
    "UpperChest",
};
} // namespace

std::string_view HumanBoneName(HumanBodyBones bone) {
    // Tested first because LastBone has no slot in the array.
    if (bone == HumanBodyBones::LastBone) return "LastBone";
    // The range test guards the index: a value of -1 cast to size_t would read far outside the
    // array. Such values give an empty view, not an error. Valid names point at string literals,
    // so the view stays good for the whole run.
    return IsHumanBone(bone) ? NAMES[static_cast<size_t>(bone)] : std::string_view();
}

// Matches whole names with exact case: "Head" gives 10, "head" fails. "LastBone" fails too,
// although HumanBoneName returns it, so that value does not survive a round trip.
bool TryParseHumanBone(std::string_view name, HumanBodyBones& out) {
    for (size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) {
            out = static_cast<HumanBodyBones>(i);
            return true;
        }
    // `out` still holds what the caller put there, so check the result before using it.
    return false;
}

} // namespace engine

// Numbers are spelled out here, independent of the array's order, so a new bone needs an entry in
// both lists with the same value.
QUORVEL_ENUM(engine::HumanBodyBones, {
                                         {"Hips", 0},
                                         {"LeftUpperLeg", 1},
                                         {"RightUpperLeg", 2},
                                         {"LeftLowerLeg", 3},
                                         {"RightLowerLeg", 4},
                                         {"LeftFoot", 5},
                                         {"RightFoot", 6},
                                         {"Spine", 7},
                                         {"Chest", 8},
                                         {"Neck", 9},
                                         {"Head", 10},
                                         {"LeftShoulder", 11},
                                         {"RightShoulder", 12},
                                         {"LeftUpperArm", 13},
                                         {"RightUpperArm", 14},
                                         {"LeftLowerArm", 15},
                                         {"RightLowerArm", 16},
                                         {"LeftHand", 17},
                                         {"RightHand", 18},
                                         {"LeftToes", 19},
                                         {"RightToes", 20},
                                         {"LeftEye", 21},
                                         {"RightEye", 22},
                                         {"Jaw", 23},
                                         {"LeftThumbProximal", 24},
                                         {"LeftThumbIntermediate", 25},
                                         {"LeftThumbDistal", 26},
                                         {"LeftIndexProximal", 27},
                                         {"LeftIndexIntermediate", 28},
                                         {"LeftIndexDistal", 29},
                                         {"LeftMiddleProximal", 30},
                                         {"LeftMiddleIntermediate", 31},
                                         {"LeftMiddleDistal", 32},
                                         {"LeftRingProximal", 33},
                                         {"LeftRingIntermediate", 34},
                                         {"LeftRingDistal", 35},
                                         {"LeftLittleProximal", 36},
                                         {"LeftLittleIntermediate", 37},
                                         {"LeftLittleDistal", 38},
                                         {"RightThumbProximal", 39},
                                         {"RightThumbIntermediate", 40},
                                         {"RightThumbDistal", 41},
                                         {"RightIndexProximal", 42},
                                         {"RightIndexIntermediate", 43},
                                         {"RightIndexDistal", 44},
                                         {"RightMiddleProximal", 45},
                                         {"RightMiddleIntermediate", 46},
                                         {"RightMiddleDistal", 47},
                                         {"RightRingProximal", 48},
                                         {"RightRingIntermediate", 49},
                                         {"RightRingDistal", 50},
                                         {"RightLittleProximal", 51},
                                         {"RightLittleIntermediate", 52},
                                         {"RightLittleDistal", 53},
                                         {"UpperChest", 54},
                                     });
