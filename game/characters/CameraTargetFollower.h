// Drags a camera target after a character on chosen axes: (1, 0, 1) follows it over the ground
// but never up or down, values between 0 and 1 trail behind.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/characters/CharacterModuleBase.h"

namespace Game::Characters {

class CameraTargetFollower : public CharacterModuleBase {
public:
    engine::Ref<engine::Transform> target;

protected:
    void Init() override;
    void LateUpdate() override;

private:
    QUORVEL_REFLECTED
    engine::Vector3 _axis{1, 1, 1};
};

} // namespace Game::Characters
