// A handle to one tween: set its easing, delay, loops, time base and callbacks by chaining, right
// after creating it with Tweens. The handle reads as not running once the tween has completed or
// been cancelled; setters on such a handle do nothing.
#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include <functional>

namespace engine {

enum class LoopType { Restart, PingPong };

class Tween {
public:
    Tween() = default;
    explicit Tween(int id) : _id(id) {}

    int Id() const { return _id; }
    bool IsRunning() const;

    Tween& SetEase(Ease ease);
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetDelay(float seconds);
    // Plays in total (-1: for ever). Ping-pong counts each direction as one play.
    Tween& SetLoops(int plays, LoopType type = LoopType::Restart);
    Tween& SetLoopPingPong(int plays = -1) { return SetLoops(plays, LoopType::PingPong); }
    // Real (unscaled) time instead of game time.
    Tween& SetRealTime(bool realTime = true);
    // With the eased value (value tweens) or the eased ratio (every other kind), after it is applied.
    Tween& SetOnUpdate(std::function<void(float)> onUpdate);
    Tween& SetOnComplete(std::function<void()> onComplete);
    // `next` waits and starts when this one completes (not when it is cancelled); returns `next`.
    Tween Then(Tween next);
    void Cancel();

private:
    int _id = 0;
};

} // namespace engine
