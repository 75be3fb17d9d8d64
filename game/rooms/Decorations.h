// The rooms' moving decorations: the roller shutter that rises when a room is bought, and a
// light that flickers now and then.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"

namespace engine {
class Light;
}

namespace Game::Scripts::Runtime::Rooms {

class RollerShutter : public engine::Behaviour {
public:
    void Open();
    // 1 fully down (closed), 0 fully up.
    void UpdateProgress(float norm);
    float Progress() const { return _progress; }

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::GameObject> _model;
    float _maxScale = 1;
    engine::Ref<engine::Transform> _lowerPoint;
    engine::Ref<engine::GameObject> _lowerBar;
    float _openTime = 1;
    engine::AnimationCurve _openCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float _debugProgress = 0;
    float _progress = 1;
};

class FlickeringLight : public engine::Behaviour {
public:
    void StartFlickerCycle();
    void Awake() override;
    void OnEnable() override;

private:
    QUORVEL_REFLECTED
    engine::Routine Cycle();

    engine::Ref<engine::Light> _light;
    engine::Vector2 _interval{2, 6};
    engine::Vector2 _flickerCount{2, 6};
    engine::Vector2 _flickerDuration{0.2f, 0.6f};
};

} // namespace Game::Scripts::Runtime::Rooms
