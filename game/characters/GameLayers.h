// The game's physics layers. Named when the game's libraries load, so content can name them in
// layer masks and in the physics settings' collision matrix.
#pragma once

namespace Game::Characters {

struct GameLayers {
    static constexpr int ALIVE_BODY = 8;
    static constexpr int DEAD_BODY = 9;
    static constexpr int WEAPON = 10;
    static constexpr int HAZARD = 11;
    static constexpr int GROUND = 12;
    static constexpr int TRIGGER = 13;
};

} // namespace Game::Characters
