// The game program's command line: how scripted and headless runs are driven.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GameOptions {
    bool headless = false;
    uint64_t frames = 0; // 0: until the game quits (a window) or a few seconds (headless)
    float frameTime = 1.0f / 60.0f;
    std::string contentDir;
    std::string dataDir;
    std::string screenshot;
    std::string ads = "reward";    // how unattended ads end: reward, close or unavailable
    int level = 0;                 // start at this level of the world graph; 0: as saved
    std::string dumpScene;         // write every live object here when the run ends
    int autoplay = 0;              // the bot plays this many levels; 0: a person plays
    std::string report;            // the bot's JSON lines, one per attempt
    bool keepGoing = false;        // the bot plays on past a level it gave up on
    std::string record;            // write the run's input here
    std::string replay;            // play a recorded run's input back
    std::string scene;             // open this content scene instead of the build list's first
    std::vector<std::string> taps; // headless: after the frames, tap these screen objects in turn
    uint64_t tapFrames = 60;       // frames run after each tap
    bool dev = false;              // the cheat menus (always on in a development build)
    std::string gallery;           // write a picture of every screen into this folder, then quit
    bool help = false;

    // Returns an error text, or nothing when the arguments are good.
    std::optional<std::string> Parse(int argc, char** argv);
    static const char* Usage();
};
