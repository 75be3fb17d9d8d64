/*
 * Keeps lists of an object's bodies, colliders and joints and flips them together with its
 * animator. Awake fills the lists if needed, Start may then switch the ragdoll off, and SetActive
 * walks them through the ForEach methods. References that have gone empty are skipped.
 */
#include "foundation/ragdoll/Ragdoll.h"

#include "engine/core/GameObject.h"

namespace quorvel::Runtime::Other {

namespace {
template <typename T, typename F> void ForEach(const std::vector<engine::Ref<T>>& items, const F& action) {
    if (!action) return;
    for (const auto& item : items)
        if (T* t = item.Get()) action(*t);
}
} // namespace

// One entry in any of the three lists is enough to keep them all as set in content.
void Ragdoll::Awake() {
    // What an editor would have gathered when the component was set up.
    if (_autoCacheReferences && _rigidbodies.empty() && _colliders.empty() && _joints.empty()) Refresh();
}

void Ragdoll::Start() {
    // Runs after Awake, so the lists are already gathered; colliders are switched off too.
    if (_disableAtStart) SetActive(false, true);
}

// Replaces the lists and the animator, dropping entries set by hand; `_mainRigidbody` is left
// alone.
void Ragdoll::Refresh() {
    _animator = gameObject().GetComponent<engine::Animator>();
    _rigidbodies.clear();
    _colliders.clear();
    _joints.clear();
    for (auto* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
        _rigidbodies.emplace_back(body);
    for (auto* collider : gameObject().GetComponentsInChildren<engine::Collider>(true))
        _colliders.emplace_back(collider);
    for (auto* joint : gameObject().GetComponentsInChildren<engine::Joint>(true))
        _joints.emplace_back(joint);
}

// Kinematic is the inverse of state: SetActive(true, false) disables the animator, leaves the
// colliders as they are and sets kinematic to false on each body.
void Ragdoll::SetActive(bool state, bool affectColliders) {
    if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(!state);
    if (affectColliders) ForEachCollider([state](engine::Collider& c) { c.SetEnabled(state); });
    ForEachRigidbody([state](engine::Rigidbody& b) { b.SetIsKinematic(!state); });
}

void Ragdoll::ForEachRigidbody(const std::function<void(engine::Rigidbody&)>& action) const {
    ForEach(_rigidbodies, action);
}

void Ragdoll::ForEachCollider(const std::function<void(engine::Collider&)>& action) const {
    ForEach(_colliders, action);
}

void Ragdoll::ForEachJoint(const std::function<void(engine::Joint&)>& action) const {
    ForEach(_joints, action);
}

} // namespace quorvel::Runtime::Other

QUORVEL_TYPE_NAMED(quorvel::Runtime::Other::Ragdoll, "Ragdoll") {
    using quorvel::Runtime::Other::Ragdoll;
    type.Base<engine::Behaviour>()
        .Field<&Ragdoll::_autoCacheReferences>("_autoCacheReferences")
        .Field<&Ragdoll::_disableAtStart>("_disableAtStart")
        .Field<&Ragdoll::_mainRigidbody>("_mainRigidbody")
        .Field<&Ragdoll::_animator>("_animator")
        .Field<&Ragdoll::_rigidbodies>("_rigidbodies")
        .Field<&Ragdoll::_colliders>("_colliders")
        .Field<&Ragdoll::_joints>("_joints");
}
