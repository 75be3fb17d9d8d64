// Game time as the frame loop sees it. Scaled time drives gameplay (slow motion stretches it);
// unscaled time drives what must not slow down. Inside a fixed step, DeltaTime() is the fixed
// delta and Time() the fixed-step clock, as behaviours expect.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale); // negative values are refused with an error line
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // Seconds since start: scaled, unscaled, and real (the runner's clock; the fixed frame time
    // summed in headless runs, so tests stay deterministic).
    static double TimeSinceStart();
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static double FixedTime();
    static uint64_t FrameCount();
    static bool InFixedTimeStep();
};

} // namespace engine
