// A press whose plate rides up and down for the whole level, crushing whoever is under it.
#pragma once

#include "engine/math/AnimationCurve.h"
#include "game/level/Hazard.h"

namespace Game::Scripts::Runtime::Level {

class Press : public Hazard {
public:
    // Plate at `progress` of its travel (0 up, 1 down).
    void Move(float progress);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::Transform> _movingModel;
    float _movementHeight = -1;
    float _moveTime = 1;
    engine::AnimationCurve _moveCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _debugProgress = 0;
    int _tween = 0;
};

} // namespace Game::Scripts::Runtime::Level
