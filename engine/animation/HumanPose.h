// One pose of a humanoid skeleton: a local rotation for every humanoid bone and the hips' offset
// from their rest position. Clips sample into it, the animator blends two of them during a
// cross-fade, and a BoneMap writes it onto its nodes. Fixed size, so per-frame use never allocates.
#pragma once

#include "engine/animation/HumanBodyBones.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <array>

namespace engine {

struct HumanPose {
    std::array<Quaternion, HUMAN_BONE_COUNT> rotations{};
    Vector3 hipsOffset;

    Quaternion& Rotation(HumanBodyBones bone) { return rotations[static_cast<size_t>(bone)]; }
    const Quaternion& Rotation(HumanBodyBones bone) const { return rotations[static_cast<size_t>(bone)]; }

    // out = a at t 0, b at t 1 (rotations slerped, the hips offset lerped); out may alias a or b.
    static void Blend(const HumanPose& a, const HumanPose& b, float t, HumanPose& out) {
        for (size_t i = 0; i < out.rotations.size(); ++i)
            out.rotations[i] = Quaternion::Slerp(a.rotations[i], b.rotations[i], t);
        out.hipsOffset = Vector3::Lerp(a.hipsOffset, b.hipsOffset, t);
    }
};

} // namespace engine
