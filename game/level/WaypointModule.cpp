/*
 * Each frame the character's position is tested against a margin-trimmed camera view, and a static
 * event is raised only when the answer changes. Init raises becameHidden once to match a false
 * _wasInView, so listeners start from the same state as the module. Death ends the tracking and
 * raises becameVisible, which makes WaypointsRenderer drop the marker.
 */
#include "game/level/WaypointModule.h"

#include "engine/core/GameObject.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/DamagableCharacter.h"

namespace Game::Scripts::Runtime::Level {

void WaypointModule::Init() {
    engine::Camera* camera = _cameraRef.Reference();
    _camera = camera ? camera : engine::Camera::Main();
    _wasInView = false;
    // Every marked character starts with a pointer; the first frame in view takes it away.
    becameHidden.Invoke(*this);
}

void WaypointModule::LateInit() {
    if (Characters::DamagableCharacter* damagable = damagableCharacter())
        damagable->onDeath.Add(this, &WaypointModule::OnOwnerDeath);
}

// The module is left disabled, and WaypointsRenderer::OnEnable skips disabled modules, so a dead
// character gets no new marker there.
void WaypointModule::OnOwnerDeath(const Characters::DamageResult&) {
    if (Characters::DamagableCharacter* damagable = damagableCharacter())
        damagable->onDeath.Remove(this, &WaypointModule::OnOwnerDeath);
    SetEnabled(false);
    becameVisible.Invoke(*this);
}

void WaypointModule::OnDestroy() {
    destroyed.Invoke(*this);
}

engine::Vector3 WaypointModule::Position() const {
    if (const Characters::ActiveRagdoll* body = ragdoll())
        if (const engine::Rigidbody* hips = body->PhysicsHips()) return hips->transform().Position();
    return transform().Position();
}

engine::Vector3 WaypointModule::GetScreenPosition() const {
    const engine::Camera* camera = _camera.Get();
    return camera ? camera->WorldToScreenPoint(Position()) : engine::Vector3();
}

bool WaypointModule::ObjectInFieldOfView(const engine::Vector3& position) const {
    const engine::Camera* camera = _camera.Get();
    if (!camera) return false;
    // Viewport coordinates run from 0 to 1 across the screen, so margins of 0.1 accept x and y
    // between 0.1 and 0.9. The z test rejects points behind the camera, which could otherwise
    // project inside those bounds.
    const engine::Vector3 q = camera->WorldToViewportPoint(position);
    const engine::Vector4& m = _fieldOfViewMargin;
    return q.z > 0 && m.x < q.x && q.x < 1 - m.y && m.z < q.y && q.y < 1 - m.w;
}

void WaypointModule::Update() {
    if (!_camera) {
        // The level's camera may come up after the character.
        engine::Camera* camera = _cameraRef.Reference();
        _camera = camera ? camera : engine::Camera::Main();
    }
    const bool inView = ObjectInFieldOfView(Position());
    if (inView && !_wasInView) becameVisible.Invoke(*this);
    if (!inView && _wasInView) becameHidden.Invoke(*this);
    _wasInView = inView;
}

} // namespace Game::Scripts::Runtime::Level
