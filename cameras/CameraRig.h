// The game camera rig: a pivot that glides to the current camera target, with the game camera as
// a child at an offset looking at it; position, rotation, camera offset and field of view are
// smoothed, and a shake jolts the camera for a while. A target announced while the rig is
// enabled becomes its target. A rig with no camera of its own drives the main camera as if it
// hung under the pivot, so a level's rig moves the one camera that draws and that the screens,
// markers and health bars look for.
#pragma once

#include "cameras/CameraSystemObjectBase.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Random.h"

namespace engine {
class Camera;
}

namespace quorvel::Runtime::Cameras {

class CameraTarget;

enum class UpdateType { Update = 0, LateUpdate = 1, FixedUpdate = 2 };

class CameraRig final : public CameraSystemObjectBase {
    QUORVEL_REFLECTED
public:
    struct Settings {
        engine::Vector2 offset;               // the camera's local X and Y from the pivot; Z is 0
        bool alignWithTargetRotation = false; // turn with the target's own rotation
        engine::Vector3 rotation;             // Euler angles used when not aligning
        float fov = 60.0f;
    };
    struct InterpolationSettings {
        float positionSmoothTime = 0.1f;
        float localPositionLerpSpeed = 100.0f;
        float rotationLerpSpeed = 100.0f;
        float fovLerpSpeed = 100.0f;
    };

    CameraRig() = default;

    // The cameras of the current rig, and the rig created last.
    static engine::Camera* camera();
    static engine::Camera* uiCamera();
    static CameraRig* current();

    CameraTarget* Target() const;
    void ChangeTarget(CameraTarget* target);
    void AlignWithTargetImmidiate();
    // Jolts the camera by up to `amplitude` for `seconds` of game time, then settles back. A new
    // shake replaces a running one, so a chain of blasts keeps the camera shaking to the last.
    void Shake(float seconds, float amplitude);
    void SetSettings(const Settings& settings);
    const Settings& CurrentSettings() const { return _settings; }

    UpdateType updateType() const { return _updateType; }
    void SetUpdateType(UpdateType t) { _updateType = t; }
    bool updatePosition() const { return _updatePosition; }
    void SetUpdatePosition(bool on) { _updatePosition = on; }
    bool shaking() const { return _shaking; }
    float PositionSmoothTime() const { return _lerpSettings.positionSmoothTime; }
    void SetPositionSmoothTime(float seconds);
    const Settings& DefaultSettings() const { return _defaultSettings; }
    void SetDefaultSettings(const Settings& s) { _defaultSettings = s; }
    // Its own camera, else the main camera it borrows.
    engine::Camera* GameCamera() const;
    void SetGameCamera(engine::Camera* c);
    // A shake of the rig's own length, for content events that carry one number.
    void ShakeBy(float amplitude);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void Tick(float deltaTime);
    void OnTargetChange(CameraTarget* target);
    engine::Routine ShakeRoutine(float seconds, float amplitude);
    // The camera's place in the rig's frame, for a child camera and a borrowed one alike.
    engine::Vector3 CameraLocalPosition(engine::Camera& cam) const;
    void SetCameraLocalPosition(engine::Camera& cam, const engine::Vector3& local);
    void CameraLookAt(engine::Camera& cam, const engine::Vector3& world);
    bool Borrowed(const engine::Camera& cam) const;
    // Puts a borrowed camera where the pivot carries it; a child camera moves with the pivot.
    void CarryCamera(engine::Camera& cam);

    engine::Ref<CameraTarget> _target;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Camera> _uiCamera;
    UpdateType _updateType = UpdateType::LateUpdate;
    InterpolationSettings _lerpSettings;
    bool _updatePosition = true;
    Settings _defaultSettings;
    bool _shaking = false;
    Settings _settings;
    engine::Quaternion _targetedRotation = engine::Quaternion::Identity();
    engine::Vector3 _targetedCameraLocalPos;
    engine::Vector3 _movementVelocity;
    float _shakeTime = 0.3f;
    engine::RoutineHandle _shake;
    engine::Random _random{0x5eed};
    // A borrowed camera's pose relative to the pivot, taken when it was first borrowed.
    engine::Ref<engine::Camera> _borrowed;
    engine::Vector3 _borrowedLocalPosition;
    engine::Quaternion _borrowedLocalRotation = engine::Quaternion::Identity();
};

} // namespace quorvel::Runtime::Cameras
