/*
 * Moves its own node towards the target's position on every LateUpdate, each axis by its own share
 * of the gap. Without an owner or a target it stays where it is.
 */
#include "game/characters/CameraTargetFollower.h"

#include "engine/math/Mathf.h"

namespace Game::Characters {

void CameraTargetFollower::Init() {
    // Out of the body, so the ragdoll's tumbling does not swing the camera.
    transform().SetParent(nullptr, true);
}

void CameraTargetFollower::LateUpdate() {
    if (!owner) return;
    engine::Transform* followed = target.Get();
    if (!followed) return;
    const engine::Vector3 from = transform().Position();
    const engine::Vector3 to = followed->Position();
    // With _axis (1, 0, 0.5), a move from (0, 2, 0) towards (4, 5, 4) ends at (4, 2, 2).
    transform().SetPosition({engine::Mathf::Lerp(from.x, to.x, _axis.x),
                             engine::Mathf::Lerp(from.y, to.y, _axis.y),
                             engine::Mathf::Lerp(from.z, to.z, _axis.z)});
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::CameraTargetFollower, "CameraTargetFollower") {
    using Game::Characters::CameraTargetFollower;
    type.Base<Game::Characters::CharacterModuleBase>()
        .Field<&CameraTargetFollower::_axis>("_axis")
        .Field<&CameraTargetFollower::target>("target");
}
