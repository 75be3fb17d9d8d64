// Bends the game's time scale along a curve for a short real-time span after a hit. One effect
// at a time: a new one restarts the curve from its start.
#pragma once

#include "engine/math/AnimationCurve.h"

namespace engine {
class GameObject;
}

namespace Game::Characters {

class SlowMotion {
public:
    // Over `duration` real seconds the time scale follows curve(0 … 1); then it is 1 again.
    static void Begin(const engine::AnimationCurve& curve, float duration);
    static bool EffectRunning() { return _effectRunning; }

private:
    static engine::GameObject& Host();
    static inline bool _effectRunning = false;
};

} // namespace Game::Characters
