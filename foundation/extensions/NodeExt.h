// Scene node helpers: switching all children, rotation conversions, directions, and walking the
// direct children from the last to the first (safe while they are re-parented or destroyed).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstddef>

namespace quorvel::Extensions {

// The direct children of a node, last to first, read lazily.
class ChildrenReversed {
public:
    class iterator {
    public:
        iterator(const engine::Transform* node, size_t remaining) : _node(node), _remaining(remaining) {}
        engine::Transform& operator*() const { return _node->GetChild(_remaining - 1); }
        iterator& operator++() {
            --_remaining;
            if (_remaining > _node->ChildCount()) _remaining = _node->ChildCount();
            return *this;
        }
        bool operator==(const iterator& o) const { return _remaining == o._remaining; }

    private:
        const engine::Transform* _node;
        size_t _remaining;
    };

    explicit ChildrenReversed(const engine::Transform& node) : _node(&node) {}
    iterator begin() const { return iterator(_node, _node->ChildCount()); }
    iterator end() const { return iterator(_node, 0); }

private:
    const engine::Transform* _node;
};

class NodeExt {
public:
    // Direct children, last to first.
    static void AllChildrensSetActive(const engine::Transform& node, bool active);
    // node rotation × local.
    static engine::Quaternion TransformQuaternion(const engine::Transform& node,
                                                  const engine::Quaternion& local);
    // inverse(node rotation) × world.
    static engine::Quaternion InverseTransformQuaternion(const engine::Transform& node,
                                                         const engine::Quaternion& world);
    static ChildrenReversed GetAllChilds(const engine::Transform& node) { return ChildrenReversed(node); }
    // target position − own position.
    static engine::Vector3 DirectionTo(const engine::Transform& node, const engine::Transform& target);
    static engine::Vector3 DirectionTo(const engine::Transform& node, const engine::Component& target);
};

} // namespace quorvel::Extensions
