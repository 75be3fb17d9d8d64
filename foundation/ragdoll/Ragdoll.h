// Switches a plain ragdoll (breakable scenery, props) between animated and physical: on, its
// bodies move under physics and its animator rests; off, the bodies are kinematic and the
// animator plays.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

#include <functional>
#include <vector>

namespace quorvel::Runtime::Other {

class Ragdoll : public engine::Behaviour {
public:
    engine::Rigidbody* mainRigidbody() const { return _mainRigidbody.Get(); }
    void SetMainRigidbody(engine::Rigidbody* body) { _mainRigidbody = body; }

    void SetActive(bool state, bool affectColliders);
    // Each live element in turn; an empty action does nothing.
    void ForEachRigidbody(const std::function<void(engine::Rigidbody&)>& action) const;
    void ForEachCollider(const std::function<void(engine::Collider&)>& action) const;
    void ForEachJoint(const std::function<void(engine::Joint&)>& action) const;
    // Gathers the bodies, colliders and joints of every child (inactive ones too) and the
    // animator of this object.
    void Refresh();

protected:
    void Awake() override;
    void Start() override;

private:
    QUORVEL_REFLECTED
    bool _autoCacheReferences = true;
    bool _disableAtStart = true;
    engine::Ref<engine::Rigidbody> _mainRigidbody;
    engine::Ref<engine::Animator> _animator;
    std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    std::vector<engine::Ref<engine::Joint>> _joints;
};

} // namespace quorvel::Runtime::Other
