// Delayed actions run as a routine on a host behaviour, so a caller needs no routine of its own.
// The action does not run if the host is deactivated or destroyed first.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <cstddef>
#include <functional>
#include <utility>

namespace quorvel::Extensions {

class RoutineExt {
public:
    using Action = std::function<void()>;

    // Waits once on `wait` (any awaitable the routines accept; nullptr waits one frame), then
    // calls the action.
    template <typename Wait>
    static engine::RoutineHandle CustomInstruction(engine::Behaviour& host, Action action, Wait wait) {
        return host.StartRoutine(WaitThen(std::move(wait), std::move(action)));
    }
    static engine::RoutineHandle CustomInstruction(engine::Behaviour& host, Action action, std::nullptr_t) {
        return WaitForFrame(host, std::move(action));
    }
    static engine::RoutineHandle WaitForFrame(engine::Behaviour& host, Action action);
    static engine::RoutineHandle WaitEndOfFrame(engine::Behaviour& host, Action action);
    // Scaled game time.
    static engine::RoutineHandle WaitForSeconds(engine::Behaviour& host, float seconds, Action action);
    // After `frames` frames; for 0 or less the action runs at once, inside this call.
    static engine::RoutineHandle WaitForFrames(engine::Behaviour& host, int frames, Action action);

private:
    template <typename Wait> static engine::Routine WaitThen(Wait wait, Action action) {
        co_await std::move(wait);
        if (action) action();
    }
};

} // namespace quorvel::Extensions
