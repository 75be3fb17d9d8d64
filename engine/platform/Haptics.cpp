/*
 * Records which haptic patterns were asked for and writes a debug line for each, without driving
 * any device here. Every call reaches its data through Current(), which starts afresh when the
 * engine's id changes, so the switch, the record and the count last as long as one engine. Play
 * drops requests while inactive.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

#include <string>
#include <vector>

namespace engine {
namespace {

struct State {
    uint64_t engineId = 0;
    bool active = true;
    std::vector<HapticCall> played;
    uint64_t count = 0;
};

// One per engine: a switch turned off by one test does not silence the next.
State& Current() {
    static State state;
    const uint64_t id = Engine::Exists() ? Engine::Current().Id() : 0;
    // Without an engine the id is 0, so calls made then share one state until an engine appears.
    if (state.engineId != id) {
        state = State{};
        state.engineId = id;
        // Reserve after the assignment above, which replaces the vector and its storage.
        state.played.reserve(Haptics::RECORD_LIMIT);
    }
    return state;
}

} // namespace

const char* HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
    case HapticPattern::Selection:
        return "Selection";
    case HapticPattern::Success:
        return "Success";
    case HapticPattern::Warning:
        return "Warning";
    case HapticPattern::Failure:
        return "Failure";
    case HapticPattern::LightImpact:
        return "LightImpact";
    case HapticPattern::MediumImpact:
        return "MediumImpact";
    case HapticPattern::HeavyImpact:
        return "HeavyImpact";
    case HapticPattern::RigidImpact:
        return "RigidImpact";
    case HapticPattern::SoftImpact:
        return "SoftImpact";
    }
    // Reached by a number cast to the enum that matches no case. Play compares against this very
    // text to reject such values, so the two must change together.
    return "Unknown";
}

bool Haptics::Active() {
    return Current().active;
}

void Haptics::SetActive(bool active) {
    Current().active = active;
}

void Haptics::Play(HapticPattern pattern) {
    State& s = Current();
    if (!s.active) return;
    const char* name = HapticPatternName(pattern);
    if (std::string_view(name) == "Unknown") {
        Log::Error("Haptics: unknown pattern " + std::to_string(static_cast<int>(pattern)));
        return;
    }
    // The count keeps rising after the record is full, so it can exceed the number of entries in
    // Played().
    ++s.count;
    if (s.played.size() < RECORD_LIMIT) s.played.push_back({pattern, Time::FrameCount()});
    Log::Debug(std::string("Haptics: ") + name);
}

std::span<const HapticCall> Haptics::Played() {
    const State& s = Current();
    // The span views the live record, not a copy: ClearRecord or a change of engine ends its
    // validity.
    return {s.played.data(), s.played.size()};
}

uint64_t Haptics::PlayedCount() {
    return Current().count;
}

// Leaves the active switch as it was.
void Haptics::ClearRecord() {
    State& s = Current();
    s.played.clear();
    s.count = 0;
}

} // namespace engine

// The names match those from HapticPatternName; a new pattern needs an entry in both places.
QUORVEL_ENUM(engine::HapticPattern, {{"Selection", 0},
                                     {"Success", 1},
                                     {"Warning", 2},
                                     {"Failure", 3},
                                     {"LightImpact", 4},
                                     {"MediumImpact", 5},
                                     {"HeavyImpact", 6},
                                     {"RigidImpact", 7},
                                     {"SoftImpact", 8}});
