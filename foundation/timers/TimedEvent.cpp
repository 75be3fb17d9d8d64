/*
 * Runs a countdown as a coroutine on the owner behaviour. Start picks the duration and completion
 * and launches Ticker, which adds each frame's share of the duration, informs the tick listeners
 * and finally calls the completion. Stop and the destructor end that routine through the same
 * owner, using the stored handle.
 */
#include "foundation/timers/TimedEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace quorvel::Runtime {
namespace {
// The shared owner's component: it only hosts routines.
class TimedEventsHost final : public engine::Behaviour {};
engine::Ref<TimedEventsHost> g_sharedOwner;
} // namespace

engine::Behaviour& TimedEvent::SharedOwner() {
    if (!g_sharedOwner) {
        auto& go = engine::GameObject::Create("timed_events");
        engine::Object::DontDestroyOnLoad(&go);
        g_sharedOwner = &go.AddComponent<TimedEventsHost>();
    }
    return *g_sharedOwner;
}

TimedEvent::TimedEvent(engine::Behaviour* owner, float time, Action onTimesUp)
    : _time(time), _action(std::move(onTimesUp)), _owner(owner) {}

TimedEvent::TimedEvent(const TimedEvent& other)
    : _time(other._time), _action(other._action), _authoredAction(other._authoredAction),
      _owner(other._owner) {}

TimedEvent& TimedEvent::operator=(const TimedEvent& other) {
    if (this != &other) {
        // Must come first: the running routine belongs to the old owner, which is replaced below.
        // This timer's own listeners stay attached and hear the final 1.
        Stop();
        _time = other._time;
        _action = other._action;
        _authoredAction = other._authoredAction;
        _owner = other._owner;
    }
    return *this;
}

TimedEvent::~TimedEvent() {
    // The routine points at this timer; it must not outlive it.
    if (engine::Behaviour* owner = _owner.Get(); owner && _timerTicker.IsRunning())
        owner->StopRoutine(_timerTicker);
}

void TimedEvent::Start(float t, Action onTimesUp) {
    if (_isRunning) return;
    engine::Behaviour* owner = _owner.Get();
    if (!owner) {
        engine::Log::Error("TimedEvent has no owner to run on");
        return;
    }
    if (t == -1) t = _time;
    // A completion passed in replaces both default actions for this run only; the stored ones are
    // kept.
    if (!onTimesUp) {
        // The routine dies with this timer, so the default may refer to it.
        onTimesUp = [this] {
            if (_action) _action();
            _authoredAction.Invoke();
        };
    }
    // For timers made by the static Start, the lock yields a shared pointer that the coroutine
    // holds while it runs. For others it is null, and the timer's holder decides its lifetime.
    _timerTicker = owner->StartRoutine(Ticker(this, t, std::move(onTimesUp), _self.lock()));
}

void TimedEvent::Stop() {
    if (_timerTicker.IsRunning())
        if (engine::Behaviour* owner = _owner.Get()) owner->StopRoutine(_timerTicker);
    _timerTicker = {};
    _isRunning = false;
    // Sent even if the timer was idle. Listeners get the value before Progress() shows it, as in
    // Ticker.
    onTimerTick.Invoke(1.0f);
    _progress = 1;
}

std::shared_ptr<TimedEvent> TimedEvent::Start(float t, Action onTimesOut, engine::Behaviour* owner) {
    auto timer = std::make_shared<TimedEvent>(owner ? owner : &SharedOwner(), t, std::move(onTimesOut));
    // Must precede Start(), which locks this pointer to keep the timer alive.
    timer->_self = timer;
    timer->Start();
    return timer;
}

engine::Routine TimedEvent::Ticker(TimedEvent* self, float t, Action onDone,
                                   std::shared_ptr<TimedEvent> keepAlive) {
    (void)keepAlive;
    self->_progress = 0;
    self->_isRunning = true;
    float value = 0;
    // With a duration of 0.5 and frames of 0.2 seconds, the rate is 2 and the ticks report 0.4,
    // 0.8 and 1.2; the completion follows one frame after the last.
    const float rate = 1.0f / t;
    while (true) {
        value += engine::Time::DeltaTime() * rate;
        self->onTimerTick.Invoke(value);
        self->_progress = value;
        co_await engine::NextFrame();
        // Also ends on NaN (a zero duration in a zero-length frame).
        if (!(value <= 1.0f)) {
            // Cleared before the completion, so a callback that calls Start on this timer is not
            // turned away as already running.
            self->_isRunning = false;
            self->_timerTicker = {};
            if (onDone) onDone();
            self->_progress = 1;
            co_return;
        }
    }
}

} // namespace quorvel::Runtime

QUORVEL_TYPE_NAMED(quorvel::Runtime::TimedEvent, "TimedEvent") {
    using quorvel::Runtime::TimedEvent;
    type.Field<&TimedEvent::_time>("_time")
        .Field<&TimedEvent::_authoredAction>("_action")
        .Field<&TimedEvent::_owner>("_owner");
}
