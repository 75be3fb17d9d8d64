// UI that floats over a character's head: follows the physical hips at the height it was placed
// above them and turns to the camera every frame.
#pragma once

#include "engine/render/Camera.h"
#include "game/characters/CharacterModuleBase.h"

namespace Game::Characters {

class CharacterUIRenderer : public CharacterModuleBase {
public:
    void LateInit() override;

protected:
    void Init() override;
    void Update() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::Camera> _camera;
    float _heightOffset = 0;
};

} // namespace Game::Characters
