/*
 * Applies node rotations to quaternions, takes offsets between nodes and switches direct children.
 * Deeper descendants' own active flags are not set here.
 */
#include "foundation/extensions/NodeExt.h"

#include "engine/core/GameObject.h"

namespace quorvel::Extensions {

void NodeExt::AllChildrensSetActive(const engine::Transform& node, bool active) {
    for (engine::Transform& child : GetAllChilds(node))
        child.gameObject().SetActive(active);
}

engine::Quaternion NodeExt::TransformQuaternion(const engine::Transform& node,
                                                const engine::Quaternion& local) {
    return node.Rotation() * local;
}

engine::Quaternion NodeExt::InverseTransformQuaternion(const engine::Transform& node,
                                                       const engine::Quaternion& world) {
    // The inverse must stand on the left to cancel the node's rotation, which makes this undo
    // TransformQuaternion.
    return engine::Quaternion::Inverse(node.Rotation()) * world;
}

engine::Vector3 NodeExt::DirectionTo(const engine::Transform& node, const engine::Transform& target) {
    // The result is not normalised, so its length is the distance: from (1, 0, 0) to (4, 0, 0)
    // gives (3, 0, 0).
    return target.Position() - node.Position();
}

engine::Vector3 NodeExt::DirectionTo(const engine::Transform& node, const engine::Component& target) {
    return DirectionTo(node, target.transform());
}

} // namespace quorvel::Extensions
