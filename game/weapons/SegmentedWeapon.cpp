/*
 * Collects a weapon's jointed links at creation, tunes their bodies and joints, and passes their
 * trigger contacts to the weapon's damage dealer. OnCreate works in two passes: the first fills
 * _segments with the links that qualify, the second sets the drives and attaches a
 * HitboxTransferer to each. The base creation step has to run first, because it finds the weapon
 * component whose dealer the forwarding callbacks capture.
 */
#include "game/weapons/SegmentedWeapon.h"

#include "engine/core/GameObject.h"
#include "game/weapons/HitboxTransferer.h"

namespace Game::Characters {

namespace {
// Switched on itself and on every object up to the weapon (the weapon wakes before its children
// are marked active, so the hierarchy's own flag cannot tell yet).
bool ActiveBelow(const engine::GameObject& go, const engine::GameObject& root) {
    // The walk stops at root without reading root's own switch.
    for (const engine::GameObject* o = &go; o && o != &root; o = o->Parent())
        if (!o->ActiveSelf()) return false;
    return true;
}
} // namespace

void SegmentedWeapon::OnCreate() {
    WeaponInstance::OnCreate();
    // Emptied first so that a repeated creation step cannot list a link twice.
    _segments.clear();
    for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
        // The handle's own body is no link, and links switched off below it are left out.
        if (&body->gameObject() == &gameObject() || !ActiveBelow(body->gameObject(), gameObject())) continue;
        auto* joint = body->gameObject().GetComponent<engine::ConfigurableJoint>();
        // A body without a configurable joint keeps its own solver settings and forwards no hits.
        if (!joint) continue;
        body->SetSolverIterations(_solverIterations);
        body->SetSolverVelocityIterations(_velocitySolverIterations);
        body->SetMaxAngularVelocity(_maxAngularSpeed);
        _segments.push_back({body, joint});
    }
    engine::Ref<DamageDealer> dealer = weaponComponent() ? weaponComponent()->DamageDealer() : nullptr;
    for (Segment& segment : _segments) {
        engine::ConfigurableJoint* joint = segment.joint.Get();
        // Both angular drives get the same config, so a link is sprung alike about all three axes.
        joint->SetAngularXDrive(_driveConfig);
        joint->SetAngularYZDrive(_driveConfig);
        // The dealer's own switch for trigger entries still decides.
        HitboxTransferer::Add(segment.rigidbody->gameObject(), [dealer](engine::Collider& other) {
            if (engine::Behaviour* d = dealer.Get()) d->OnTriggerEnter(other);
        });
    }
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::JointDriveConfig, "JointDriveConfig") {
    using Game::Characters::JointDriveConfig;
    type.Field<&JointDriveConfig::positionSpring>("positionSpring")
        .Field<&JointDriveConfig::positionDamper>("positionDamper")
        .Field<&JointDriveConfig::maximumForce>("maximumForce");
}

QUORVEL_TYPE_NAMED(Game::Characters::SegmentedWeapon::Segment, "SegmentedWeapon.Segment") {
    using Segment = Game::Characters::SegmentedWeapon::Segment;
    type.Field<&Segment::rigidbody>("rigidbody").Field<&Segment::joint>("joint");
}

QUORVEL_TYPE_NAMED(Game::Characters::SegmentedWeapon, "SegmentedWeapon") {
    using Game::Characters::SegmentedWeapon;
    // _segments is not registered, as OnCreate rebuilds it.
    type.Base<Game::Characters::WeaponInstance>()
        .Field<&SegmentedWeapon::_driveConfig>("_driveConfig")
        .Field<&SegmentedWeapon::_solverIterations>("_solverIterations")
        .Field<&SegmentedWeapon::_velocitySolverIterations>("_velocitySolverIterations")
        .Field<&SegmentedWeapon::_maxAngularSpeed>("_maxAngularSpeed");
}
