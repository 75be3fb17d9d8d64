// A spinning saw blade; deaths it deals are told apart by its dealer's owner.
#pragma once

#include "game/level/Hazard.h"

namespace Game::Scripts::Runtime::Level {

class Saw : public Hazard {
protected:
    void Update() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::Transform> _model;
    float _rotationSpeed = 360;
};

} // namespace Game::Scripts::Runtime::Level
