// Recording and replaying a run: the pointer as it was latched in every frame, the random seed
// and what the save folder held at the start. The engine is deterministic, so a replay from the
// same save state ends in the same scene.
#pragma once

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/platform/InputState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Replay {

struct Recording {
    uint64_t seed = 0;
    float frameTime = 0;
    std::string save; // the save state's identifiers, as one line of text
    std::vector<engine::PointerSample> pointer;
    // Frames at whose end the level was restarted by hand (the bot gives up on a slow attempt).
    std::vector<uint64_t> restarts;
};

// Seeds every shared random generator of the game.
void Seed(uint64_t seed);
// What the save folder holds that a replay depends on (level, progress, coins, equipment).
std::string SaveIdentifiers(engine::AssetDatabase& assets);

// Raises the recorded restarts at the ends of their frames.
class Restarter {
public:
    Restarter(engine::Engine& engine, engine::AssetDatabase& assets, const Recording& recording);
    ~Restarter();

private:
    engine::Engine& _engine;
    uint64_t _token = 0;
    uint64_t _frame = 0;
    size_t _next = 0;
};

// Appends each frame's latched pointer to the recording while it lives.
class Recorder {
public:
    Recorder(engine::Engine& engine, Recording& recording);
    ~Recorder();

private:
    engine::Engine& _engine;
    Recording& _recording;
    uint64_t _token = 0;
};

bool Write(const std::string& path, const Recording& recording, std::string& error);
bool Read(const std::string& path, Recording& recording, std::string& error);

} // namespace Replay
