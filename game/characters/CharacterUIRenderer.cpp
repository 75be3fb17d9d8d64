#include "game/characters/CharacterUIRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/characters/ActiveRagdoll.h"

namespace Game::Characters {

void CharacterUIRenderer::Init() {
    if (!_camera) _camera = engine::Camera::Main();
    // A prefab cannot name the level's camera; the world-space canvas draws through this one.
    if (auto* canvas = GetComponent<engine::ui::Canvas>(); canvas && !canvas->WorldCamera())
        canvas->SetWorldCamera(_camera.Get());
}

void CharacterUIRenderer::LateInit() {
    ActiveRagdoll* body = ragdoll();
    engine::Rigidbody* hips = body ? body->PhysicsHips() : nullptr;
    if (hips) _heightOffset = transform().Position().y - hips->transform().Position().y;
}

void CharacterUIRenderer::Update() {
    if (!owner) return;
    ActiveRagdoll* body = ragdoll();
    if (engine::Rigidbody* hips = body ? body->PhysicsHips() : nullptr)
        transform().SetPosition(hips->transform().Position() + engine::Vector3::Up() * _heightOffset);
    // Facing the camera the way the camera looks, so the bar reads left to right.
    if (engine::Camera* camera = _camera.Get()) {
        engine::Vector3 away = transform().Position() - camera->transform().Position();
        if (away.Magnitude() > 1e-4f) transform().SetRotation(engine::Quaternion::LookRotation(away));
    }
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::CharacterUIRenderer, "CharacterUIRenderer") {
    using Game::Characters::CharacterUIRenderer;
    type.Base<Game::Characters::CharacterModuleBase>()
        .Field<&CharacterUIRenderer::_camera>("_camera")
        .Field<&CharacterUIRenderer::_heightOffset>("_heightOffset");
}
