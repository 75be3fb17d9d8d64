/*
 * Answers time queries from the engine's Clock and checks the settings written back to it, keeping
 * no state of its own. While inFixedStep is set, both delta queries give the fixed delta, even the
 * unscaled one, and TimeSinceStart gives the fixed time; the other queries read the same field
 * either way. A refused setting is logged and the old value stays.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
Engine::Clock& C() {
    return Engine::Current().clock();
}
} // namespace

float Time::DeltaTime() {
    return C().inFixedStep ? C().fixedDelta : C().delta;
}
float Time::UnscaledDeltaTime() {
    return C().inFixedStep ? C().fixedDelta : C().unscaledDelta;
}
float Time::FixedDeltaTime() {
    return C().fixedDelta;
}

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN, which fails every ordered comparison, is
    // refused along with zero and negative values.
    if (!(seconds > 0.0f)) {
        Log::Error("Time.fixedDeltaTime must be positive.");
        return;
    }
    C().fixedDelta = seconds;
}

float Time::TimeScale() {
    return C().timeScale;
}

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.0f)) {
        Log::Error("Time.timeScale must be zero or positive.");
        return;
    }
    C().timeScale = scale;
}

float Time::MaximumDeltaTime() {
    return C().maxDelta;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) {
        Log::Error("Time.maximumDeltaTime must be positive.");
        return;
    }
    C().maxDelta = seconds;
}

double Time::TimeSinceStart() {
    return C().inFixedStep ? C().fixedTime : C().time;
}
double Time::UnscaledTime() {
    return C().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return C().realtime;
}
double Time::FixedTime() {
    return C().fixedTime;
}
uint64_t Time::FrameCount() {
    return C().frameCount;
}
bool Time::InFixedTimeStep() {
    return C().inFixedStep;
}

} // namespace engine
