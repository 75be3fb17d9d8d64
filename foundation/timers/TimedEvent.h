// A restartable countdown with a 0..1 progress, ticking once per frame on scaled game time
// (invincibility windows, effect switch-offs, rescue timers). Its per-frame routine runs on an
// owner behaviour and stops with it; timers started without an owner run on a shared,
// scene-independent object.
//
// The completion comes one frame after the progress first passes 1, so the last tick may report
// a little more than 1. Stop reports 1 to the tick listeners and never calls the completion.
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>

namespace quorvel::Runtime {

class TimedEvent {
public:
    using Action = std::function<void()>;

    TimedEvent() = default;
    TimedEvent(engine::Behaviour* owner, float time, Action onTimesUp);
    // A copy takes the configuration (owner, duration, completion), not the run or the listeners.
    TimedEvent(const TimedEvent& other);
    TimedEvent& operator=(const TimedEvent& other);
    ~TimedEvent();

    // Ignored while running. t = −1 uses the default duration; an empty action the default one.
    void Start(float t = -1, Action onTimesUp = {});
    void Stop();

    // A new timer, started with the given duration and completion, on `owner` or, when none is
    // null, on the shared owner. The timer stays alive while it runs even if the caller drops it.
    static std::shared_ptr<TimedEvent> Start(float t, Action onTimesOut, engine::Behaviour* owner);

    bool IsRunning() const { return _isRunning; }
    float Progress() const { return _progress; }
    float Time() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }
    engine::Behaviour* Owner() const { return _owner.Get(); }

    // Receives the progress every frame while running, and 1 when stopped.
    engine::Event<float> onTimerTick;

    // The owner of timers started without one (created on first need, kept across scene loads).
    static engine::Behaviour& SharedOwner();

private:
    QUORVEL_REFLECTED
    static engine::Routine Ticker(TimedEvent* self, float t, Action onDone,
                                  std::shared_ptr<TimedEvent> keepAlive);

    float _time = 0;
    Action _action;
    engine::PersistentEvent<> _authoredAction; // "_action" in content
    engine::Ref<engine::Behaviour> _owner;
    bool _isRunning = false;
    float _progress = 1;
    engine::RoutineHandle _timerTicker;
    std::weak_ptr<TimedEvent> _self; // set for timers made by the static Start
};

} // namespace quorvel::Runtime
