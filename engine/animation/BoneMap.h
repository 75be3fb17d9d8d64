// Which node of one skeleton plays each humanoid bone. A character has two skeletons (the
// animated one and the physical one), each with its own map; clips are authored per bone, so
// one clip fits any mapped skeleton. The map remembers every bone's rest pose when it is bound.
#pragma once

#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/HumanPose.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <array>
#include <vector>

namespace engine {

class Transform;

// One entry of a map as content writes it: {"bone": "Head", "transform": {"$id": 12}}.
struct BoneBinding {
    HumanBodyBones bone = HumanBodyBones::Hips;
    Ref<Transform> transform;
};

class BoneMap : public Component {
    QUORVEL_REFLECTED
public:
    BoneMap() = default;

    // The node mapped to `bone`, or null when this skeleton has no such bone (or it was destroyed).
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    bool HasBone(HumanBodyBones bone) const { return GetBoneTransform(bone) != nullptr; }
    // Maps (or with null unmaps) a bone; its current local pose becomes its rest pose.
    void SetBone(HumanBodyBones bone, Transform* transform);
    const std::vector<BoneBinding>& Bindings() const { return _bones; }

    // Rest local rotations of the mapped bones (identity elsewhere), hips offset zero.
    const HumanPose& RestPose() const;
    // Writes `pose` onto the mapped nodes: local rotations, and the hips at rest position + offset.
    void ApplyPose(const HumanPose& pose) const;

    void OnAfterDeserialize() override { _bound = false; }

private:
    void Bind() const;

    std::vector<BoneBinding> _bones;

    mutable bool _bound = false;
    mutable std::array<Ref<Transform>, HUMAN_BONE_COUNT> _table;
    mutable HumanPose _rest;
    mutable Vector3 _hipsRestPosition;
};

} // namespace engine
