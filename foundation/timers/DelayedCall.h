// Fire-and-forget delayed callbacks that need no behaviour of the caller: they run on one shared,
// scene-independent object ("delayed_calls") created on first use.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <functional>

namespace quorvel::Runtime {

class DelayedCall {
public:
    using Action = std::function<void()>;

    // Next frame.
    static engine::RoutineHandle WaitForFrame(Action action);
    // After `frames` frames; at once, inside the call, for 0 or less.
    static engine::RoutineHandle WaitForFrames(int frames, Action action);
    // At the end of the current frame.
    static engine::RoutineHandle WaitEndOfFrame(Action action);
    // After `seconds` of scaled game time.
    static engine::RoutineHandle WaitForSeconds(float seconds, Action action);

    static engine::Behaviour& Engine();
};

} // namespace quorvel::Runtime
