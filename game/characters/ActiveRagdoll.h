// A character's body: a physical ragdoll imitating an animated twin. Each physics step the
// animated skeleton is put onto the physical hips, every joint turns towards its animated bone,
// the feet test the ground, and a kinematic balancer above the hips pulls the body upright
// through a spring joint. Damage, the launcher and dismemberment flip its two switches:
// balance (UseBalance) and pose following (AlignToAnimations).
#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "game/characters/BodyPart.h"
#include "game/characters/CharacterModuleBase.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace Game::Characters {

class ActiveRagdoll : public CharacterModuleBase {
public:
    bool UseBalance() const { return _useBalance; }
    void SetUseBalance(bool on);
    bool OnGround() const { return _onGround; }
    bool AlignToAnimations() const { return _alignToAnimations; }
    void SetAlignToAnimations(bool on) { _alignToAnimations = on; }
    engine::Rigidbody* PhysicsHips() const { return _physicsHips.Get(); }
    engine::Animator* Animator() const { return _animatedAnimator.Get(); }

    // The part leaves the body for good; its bone stays known to GetBone.
    void ExtractBodypart(BodyPart& part);
    bool TryGetBodypart(engine::HumanBodyBones bone, BodyPart*& out) const;
    const std::vector<BodyPart*>& GetAllBodyparts() const { return _bodyParts; }
    const std::map<engine::HumanBodyBones, engine::Ref<engine::Transform>>& GetAllBones() const {
        return _bones;
    }
    engine::Transform* GetBone(engine::HumanBodyBones bone) const;
    const std::vector<engine::Ref<engine::Collider>>& BodyColliders() const { return _bodyColliders; }
    const std::vector<engine::Ref<engine::Rigidbody>>& Rigidbodies() const { return _rigidbodies; }

    // One physics step of the body (its FixedUpdate): pose sync, joint targets, ground test,
    // balancer.
    void Step();

protected:
    void Init() override;
    void FixedUpdate() override;

private:
    QUORVEL_REFLECTED
    void CacheBodyparts();
    void SyncAnimatedBody();
    bool GroundTest();
    void BalanceStep();

    int _solverIterations = 6;
    int _velocitySolverIterations = 1;
    float _maxAngularSpeed = 7.0f;
    engine::Ref<engine::Transform> _animatedHips;
    engine::Ref<engine::Rigidbody> _physicsHips;
    engine::Ref<engine::Animator> _animatedAnimator;
    engine::Ref<engine::Animator> _physicsAnimator;
    engine::Ref<engine::Rigidbody> _balancer;
    engine::Ref<engine::SpringJoint> _balancerJoint;
    float _balanceForce = 1000.0f;
    engine::Vector3 _balancerOffset;
    std::vector<engine::Ref<engine::Transform>> _groundCheckPoints;
    float _groundCheckRadius = 0.25f;
    engine::LayerMask _ground;
    bool _useBalance = true;

    // Parts are owned here for the character's life; extracted ones move to _extracted so a
    // caller's reference stays valid.
    std::vector<std::unique_ptr<BodyPart>> _ownedParts;
    std::vector<BodyPart*> _bodyParts;
    std::map<engine::HumanBodyBones, BodyPart*> _bodyPartsDictionary;
    std::map<engine::HumanBodyBones, engine::Ref<engine::Transform>> _bones;
    std::vector<engine::Ref<engine::Collider>> _bodyColliders;
    std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
    bool _onGround = false;
    bool _alignToAnimations = true;
    std::array<engine::Collider*, 1> _groundChecks{};
};

} // namespace Game::Characters
