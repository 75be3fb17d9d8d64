/*
 * Turns a list of bone-to-node entries into a table indexed by bone, and poses a skeleton through
 * it. The table is built on demand: calls that need it bind first when the flag is down, and
 * loading only lowers the flag. Binding also records the nodes' current local transforms as the
 * rest pose, so it has to happen before anything poses them. SetBone then keeps list, table and
 * rest pose in step without binding again.
 */
#include "engine/animation/BoneMap.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <string>

namespace engine {

void BoneMap::Bind() const {
    _bound = true;
    _table.fill(Ref<Transform>());
    _rest = HumanPose();
    _hipsRestPosition = Vector3::Zero();
    for (const BoneBinding& b : _bones) {
        if (!IsHumanBone(b.bone)) continue;
        Transform* t = b.transform.Get();
        // A later entry for the same bone wins, as in a dictionary built in list order.
        _table[static_cast<size_t>(b.bone)] = t;
        if (!t) continue;
        _rest.Rotation(b.bone) = t->LocalRotation();
        if (b.bone == HumanBodyBones::Hips) _hipsRestPosition = t->LocalPosition();
    }
}

Transform* BoneMap::GetBoneTransform(HumanBodyBones bone) const {
    if (!IsHumanBone(bone)) return nullptr;
    if (!_bound) Bind();
    return _table[static_cast<size_t>(bone)].Get();
}

void BoneMap::SetBone(HumanBodyBones bone, Transform* transform) {
    if (!IsHumanBone(bone)) {
        Log::Error("BoneMap: " + std::to_string(static_cast<int>(bone)) + " is not a humanoid bone.", this);
        return;
    }
    // Must precede the edit: left unbound, the next call would run Bind and read every rest pose
    // at that later moment.
    if (!_bound) Bind();
    for (auto it = _bones.begin(); it != _bones.end();)
        it = it->bone == bone ? _bones.erase(it) : it + 1;
    size_t i = static_cast<size_t>(bone);
    _table[i] = transform;
    _rest.rotations[i] = transform ? transform->LocalRotation() : Quaternion::Identity();
    if (bone == HumanBodyBones::Hips)
        _hipsRestPosition = transform ? transform->LocalPosition() : Vector3::Zero();
    if (transform) _bones.push_back({bone, Ref<Transform>(transform)});
}

const HumanPose& BoneMap::RestPose() const {
    if (!_bound) Bind();
    return _rest;
}

void BoneMap::ApplyPose(const HumanPose& pose) const {
    if (!_bound) Bind();
    for (size_t i = 0; i < _table.size(); ++i)
        if (Transform* t = _table[i].Get()) {
            // Only the hips are moved; other nodes keep their local positions, and so this
            // skeleton's bone lengths. Rest y 0.9 with offset -0.1 gives 0.8.
            if (i == static_cast<size_t>(HumanBodyBones::Hips))
                t->SetLocalPositionAndRotation(_hipsRestPosition + pose.hipsOffset, pose.rotations[i]);
            else
                t->SetLocalRotation(pose.rotations[i]);
        }
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::BoneBinding, "BoneBinding") {
    type.Field<&engine::BoneBinding::bone>("bone").Field<&engine::BoneBinding::transform>("transform");
}

QUORVEL_TYPE_NAMED(engine::BoneMap, "BoneMap") {
    type.Base<engine::Component>().Field<&engine::BoneMap::_bones>("_bones");
}
