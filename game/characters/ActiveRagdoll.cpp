/*
 * Drives a body made of two skeletons: Init pairs the bones of the animated and the physical
 * animator into BodyPart objects, and each fixed step then turns the animated pose into joint
 * targets. CacheBodyparts fills the lists that the lookups and Step read. ExtractBodypart takes a
 * part out of them, after which Step no longer drives it. An unset reference makes the step that
 * needs it do nothing.
 */
#include "game/characters/ActiveRagdoll.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"

#include <algorithm>

namespace Game::Characters {

void ActiveRagdoll::Init() {
    for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>()) {
        body->SetSolverIterations(_solverIterations);
        body->SetSolverVelocityIterations(_velocitySolverIterations);
        body->SetMaxAngularVelocity(_maxAngularSpeed);
        _rigidbodies.emplace_back(body);
    }
    // Comes before the loop below, which reads the collider list this call fills.
    CacheBodyparts();
    // The bones of one body never collide with each other.
    for (const auto& a : _bodyColliders)
        for (const auto& b : _bodyColliders)
            if (a.Get() != b.Get()) engine::Physics::IgnoreCollision(*a, *b);
    BalanceStep();
}

void ActiveRagdoll::CacheBodyparts() {
    engine::Animator* animated = _animatedAnimator.Get();
    engine::Animator* physical = _physicsAnimator.Get();
    if (!animated || !physical) return;
    for (int id = 0; id < engine::HUMAN_BONE_COUNT; ++id) {
        auto bone = static_cast<engine::HumanBodyBones>(id);
        engine::Transform* from = animated->GetBoneTransform(bone);
        engine::Transform* to = physical->GetBoneTransform(bone);
        if (!from || !to) continue;
        // Recorded even when the bone has no joint, so GetBone can find bones that TryGetBodypart
        // does not.
        _bones[bone] = to;
        if (auto* joint = to->gameObject().GetComponent<engine::ConfigurableJoint>()) {
            // The lists hold plain pointers to the part; the unique_ptr keeps its address fixed
            // while _ownedParts grows.
            _ownedParts.push_back(std::make_unique<BodyPart>(*from, *joint, bone));
            _bodyParts.push_back(_ownedParts.back().get());
            _bodyPartsDictionary[bone] = _ownedParts.back().get();
        }
        if (auto* collider = to->gameObject().GetComponent<engine::Collider>())
            _bodyColliders.emplace_back(collider);
    }
}

// Only the spring's strength changes. BalanceStep goes on moving the balancer while balance is
// off, so it is already at its offset from the hips when the spring returns.
void ActiveRagdoll::SetUseBalance(bool on) {
    _useBalance = on;
    if (engine::SpringJoint* joint = _balancerJoint.Get()) joint->SetSpring(on ? _balanceForce : 0.0f);
}

void ActiveRagdoll::FixedUpdate() {
    Step();
}

void ActiveRagdoll::Step() {
    if (!owner) return; // not started yet
    SyncAnimatedBody();
    // While this is off the joints keep the last targets they were given, and their drives stay as
    // they are.
    if (_alignToAnimations)
        for (const BodyPart* part : _bodyParts)
            part->RefreshTarget();
    _onGround = GroundTest();
    BalanceStep();
}

void ActiveRagdoll::SyncAnimatedBody() {
    engine::Animator* animated = _animatedAnimator.Get();
    engine::Transform* animatedHips = _animatedHips.Get();
    engine::Rigidbody* hips = _physicsHips.Get();
    if (!animated || !animatedHips || !hips) return;
    engine::Transform& node = animated->transform();
    // Shifts the animated root by the gap between the two hips. With the root at (0, 0, 0),
    // animated hips at (0, 1, 0) and physical hips at (3, 0.8, 0), the root goes to (3, -0.2, 0).
    node.SetPosition(hips->transform().Position() + (node.Position() - animatedHips->Position()));
    if (engine::Animator* physical = _physicsAnimator.Get())
        node.SetRotation(physical->transform().Rotation());
}

bool ActiveRagdoll::GroundTest() {
    for (const auto& point : _groundCheckPoints) {
        engine::Transform* t = point.Get();
        if (!t) continue;
        // Only whether anything overlaps matters, so a one-element buffer is enough and the first
        // point that hits ends the search.
        if (engine::Physics::OverlapSphereNonAlloc(t->Position(), _groundCheckRadius, _groundChecks,
                                                   _ground) > 0)
            return true;
    }
    return false;
}

void ActiveRagdoll::BalanceStep() {
    engine::Rigidbody* balancer = _balancer.Get();
    engine::Rigidbody* hips = _physicsHips.Get();
    if (!balancer || !hips) return;
    // The offset is given in the space of this component's transform, not in that of the hips.
    engine::Vector3 offset = transform().TransformVector(_balancerOffset);
    balancer->MovePosition(hips->transform().Position() + offset);
}

// A part no longer in the list is ignored, so a second call does nothing. The object stays in
// _ownedParts, which keeps the caller's reference valid after the part has left the body.
void ActiveRagdoll::ExtractBodypart(BodyPart& part) {
    auto it = std::find(_bodyParts.begin(), _bodyParts.end(), &part);
    if (it == _bodyParts.end()) return;
    part.Detach();
    _bodyParts.erase(it);
    _bodyPartsDictionary.erase(part.type);
}

bool ActiveRagdoll::TryGetBodypart(engine::HumanBodyBones bone, BodyPart*& out) const {
    auto it = _bodyPartsDictionary.find(bone);
    out = it == _bodyPartsDictionary.end() ? nullptr : it->second;
    return out != nullptr;
}

engine::Transform* ActiveRagdoll::GetBone(engine::HumanBodyBones bone) const {
    auto it = _bones.find(bone);
    return it == _bones.end() ? nullptr : it->second.Get();
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::ActiveRagdoll, "ActiveRagdoll") {
    using Game::Characters::ActiveRagdoll;
    type.Base<Game::Characters::CharacterModuleBase>()
        .Field<&ActiveRagdoll::_solverIterations>("_solverIterations")
        .Field<&ActiveRagdoll::_velocitySolverIterations>("_velocitySolverIterations")
        .Field<&ActiveRagdoll::_maxAngularSpeed>("_maxAngularSpeed")
        .Field<&ActiveRagdoll::_animatedHips>("_animatedHips")
        .Field<&ActiveRagdoll::_physicsHips>("_physicsHips")
        .Field<&ActiveRagdoll::_animatedAnimator>("_animatedAnimator")
        .Field<&ActiveRagdoll::_physicsAnimator>("_physicsAnimator")
        .Field<&ActiveRagdoll::_balancer>("_balancer")
        .Field<&ActiveRagdoll::_balancerJoint>("_balancerJoint")
        .Field<&ActiveRagdoll::_balanceForce>("_balanceForce")
        .Field<&ActiveRagdoll::_balancerOffset>("_balancerOffset")
        .Field<&ActiveRagdoll::_groundCheckPoints>("_groundCheckPoints")
        .Field<&ActiveRagdoll::_groundCheckRadius>("_groundCheckRadius")
        .Field<&ActiveRagdoll::_ground>("_ground")
        .Field<&ActiveRagdoll::_useBalance>("_useBalance");
}
