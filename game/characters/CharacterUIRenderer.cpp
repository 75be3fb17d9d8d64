#include "game/characters/CharacterUIRenderer.h"

#include "game/characters/ActiveRagdoll.h"

namespace Game::Characters {

void CharacterUIRenderer::Init() {
    _camera = engine::Camera::Main();
}

void CharacterUIRenderer::LateInit() {
    ActiveRagdoll* body = ragdoll();
    engine::Rigidbody* hips = body ? body->PhysicsHips() : nullptr;
    if (hips) _heightOffset = transform().Position().y - hips->transform().Position().y;
}

void CharacterUIRenderer::Update() {
    if (!owner) return;
    if (engine::Camera* camera = _camera.Get()) transform().LookAt(camera->transform().Position());
    ActiveRagdoll* body = ragdoll();
    if (engine::Rigidbody* hips = body ? body->PhysicsHips() : nullptr)
        transform().SetPosition(hips->transform().Position() + engine::Vector3::Up() * _heightOffset);
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::CharacterUIRenderer, "CharacterUIRenderer") {
    using Game::Characters::CharacterUIRenderer;
    type.Base<Game::Characters::CharacterModuleBase>()
        .Field<&CharacterUIRenderer::_camera>("_camera")
        .Field<&CharacterUIRenderer::_heightOffset>("_heightOffset");
}
