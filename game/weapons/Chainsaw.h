// A chainsaw: two chain models shown in turn every few frames, so the chain looks like it runs.
#pragma once

#include "engine/core/GameObject.h"
#include "game/weapons/WeaponInstance.h"

namespace Game::Characters {

class Chainsaw : public WeaponInstance {
protected:
    void Start() override;
    void Update() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::GameObject> _chainsModelA;
    engine::Ref<engine::GameObject> _chainsModelB;
    int _changeInterval = 5;
    int _frames = 0;
};

} // namespace Game::Characters
