// Marks a character for the screen-edge pointers: tells, through events shared by every such
// character, when it leaves and enters the camera's view, and when it dies or goes.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"
#include "foundation/references/CompRef.h"
#include "game/characters/CharacterModuleBase.h"
#include "game/characters/Damage.h"

namespace Game::Scripts::Runtime::Level {

class WaypointModule : public Characters::CharacterModuleBase {
public:
    static inline engine::Event<WaypointModule&> becameVisible;
    static inline engine::Event<WaypointModule&> becameHidden;
    static inline engine::Event<WaypointModule&> destroyed;

    engine::Camera* Camera() const { return _camera.Get(); }
    // The physical hips, where the pointer aims.
    engine::Vector3 Position() const;
    engine::Vector3 GetScreenPosition() const;
    // Inside the margins and in front of the camera; a point on a margin line is outside.
    bool ObjectInFieldOfView(const engine::Vector3& position) const;
    bool WasInView() const { return _wasInView; }

    void LateInit() override;

protected:
    void Init() override;
    void Update() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    void OnOwnerDeath(const Characters::DamageResult& result);

    quorvel::Runtime::CompRef<engine::Camera> _cameraRef;
    engine::Vector4 _fieldOfViewMargin{0.1f, 0.1f, 0.1f, 0.1f};
    engine::Ref<engine::Camera> _camera;
    bool _wasInView = false;
};

} // namespace Game::Scripts::Runtime::Level
