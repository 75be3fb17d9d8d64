// The device's vibrator: short named patterns for hits, deaths and wins, a light impact for
// buttons, and the player's global on/off switch. The desktop has no vibrator: each call that a
// phone would feel is written to the log at debug level and recorded, so tests can see it.
#pragma once

#include <cstdint>
#include <span>

namespace engine {

enum class HapticPattern {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

// "Success", "LightImpact", ...; "Unknown" for a value outside the list.
const char* HapticPatternName(HapticPattern pattern);

struct HapticCall {
    HapticPattern pattern;
    uint64_t frame; // Time::FrameCount() when it was played
};

class Haptics {
public:
    // The record keeps the first this many calls since it was cleared; the count goes on.
    static constexpr size_t RECORD_LIMIT = 256;

    // The global switch, on at start (and with every new Engine). Off: nothing plays.
    static bool Active();
    static void SetActive(bool active);

    static void Play(HapticPattern pattern);
    static void LightImpact() { Play(HapticPattern::LightImpact); }

    // What played since the record was cleared, oldest first.
    static std::span<const HapticCall> Played();
    static uint64_t PlayedCount();
    static void ClearRecord();
};

} // namespace engine
