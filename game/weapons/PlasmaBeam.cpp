/*
 * Casts a sphere forward from the muzzle on each update, deals damage to what it meets and
 * stretches the beam mesh from the muzzle to the end point. OnCreate detaches the mesh and the
 * sparks from the weapon, so Update has to place them itself and OnDestroy has to remove them.
 */
#include "game/weapons/PlasmaBeam.h"

#include "engine/physics/Physics.h"

namespace Game::Characters {

void PlasmaBeam::OnCreate() {
    WeaponInstance::OnCreate();
    // The beam and its sparks live in world space, so the swinging weapon does not drag them.
    if (auto* mesh = _rayMesh.Get()) mesh->transform().SetParent(nullptr, true);
    if (auto* sparks = _rayHitParticles.Get()) sparks->transform().SetParent(nullptr, true);
}

// Once detached, these objects are no longer children of the weapon and would stay in the scene
// after it.
void PlasmaBeam::OnDestroy() {
    if (auto* mesh = _rayMesh.Get()) engine::Object::Destroy(mesh);
    if (auto* sparks = _rayHitParticles.Get()) engine::Object::Destroy(&sparks->gameObject());
}

void PlasmaBeam::Update() {
    engine::Transform* from = _shootFrom.Get();
    if (!from) return;
    const engine::Vector3 start = from->Position();
    const engine::Vector3 direction = from->Forward();
    engine::RaycastHit hit;
    if (engine::Physics::SphereCast(start, _raycastRadius, direction, hit, _maxLength, _mask.value)) {
        // This runs on every update in which the beam touches something, so the dealer is asked
        // again for as long as the contact lasts.
        if (weaponComponent() && weaponComponent()->DamageDealer() && hit.collider)
            weaponComponent()->DamageDealer()->TryDealDamage(*hit.collider);
        // A sphere can touch a surface off its centre line, so the mesh is later aimed at this
        // point and not along the muzzle's direction.
        _endPoint = hit.point;
    } else {
        _endPoint = start + direction * _maxLength;
    }
    if (auto* mesh = _rayMesh.Get()) {
        engine::Transform& t = mesh->transform();
        const engine::Vector3 span = _endPoint - start;
        const float length = span.Magnitude();
        // The mesh is placed halfway, so that it reaches both ends when its origin is at its
        // centre.
        t.SetPosition((start + _endPoint) * 0.5f);
        // A zero length has no direction and would divide by zero, so the last rotation is kept.
        // The extra 90 degrees about x lay the mesh's y axis, the one stretched below, along the
        // beam.
        if (length > 0)
            t.SetRotation(engine::Quaternion::LookRotation(span / length) *
                          engine::Quaternion::Euler(90, 0, 0));
        engine::Vector3 scale = t.LocalScale();
        // Only y follows the length, so the beam keeps its thickness: a length of 10 with a
        // multiplier of 0.5 gives 5.
        scale.y = length * _rayScaleMult;
        t.SetLocalScale(scale);
    }
    if (auto* sparks = _rayHitParticles.Get()) sparks->transform().SetPosition(_endPoint);
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::PlasmaBeam, "PlasmaBeam") {
    using Game::Characters::PlasmaBeam;
    type.Base<Game::Characters::WeaponInstance>()
        .Field<&PlasmaBeam::_shootFrom>("_shootFrom")
        .Field<&PlasmaBeam::_maxLength>("_maxLength")
        .Field<&PlasmaBeam::_mask>("_mask")
        .Field<&PlasmaBeam::_rayMesh>("_rayMesh")
        .Field<&PlasmaBeam::_rayScaleMult>("_rayScaleMult")
        .Field<&PlasmaBeam::_rayHitParticles>("_rayHitParticles")
        .Field<&PlasmaBeam::_raycastRadius>("_raycastRadius");
}
