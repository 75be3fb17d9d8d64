/*
 * Starts routines on a host behaviour that wait and then call an action. The single waits go
 * through CustomInstruction, while a frame count has its own coroutine.
 */
#include "foundation/extensions/RoutineExt.h"

namespace quorvel::Extensions {
namespace {
// The action is taken by value so that the coroutine owns it after the starting call has returned.
engine::Routine FramesThen(int frames, RoutineExt::Action action) {
    for (int i = 0; i < frames; ++i)
        co_await engine::NextFrame();
    if (action) action();
}
} // namespace

engine::RoutineHandle RoutineExt::WaitForFrame(engine::Behaviour& host, Action action) {
    return CustomInstruction(host, std::move(action), engine::NextFrame());
}

engine::RoutineHandle RoutineExt::WaitEndOfFrame(engine::Behaviour& host, Action action) {
    return CustomInstruction(host, std::move(action), engine::WaitForEndOfFrame());
}

engine::RoutineHandle RoutineExt::WaitForSeconds(engine::Behaviour& host, float seconds, Action action) {
    return CustomInstruction(host, std::move(action), engine::WaitForSeconds(seconds));
}

engine::RoutineHandle RoutineExt::WaitForFrames(engine::Behaviour& host, int frames, Action action) {
    if (frames <= 0) {
        if (action) action();
        // No routine was started, so the caller gets a default-constructed handle.
        return {};
    }
    return host.StartRoutine(FramesThen(frames, std::move(action)));
}

} // namespace quorvel::Extensions
