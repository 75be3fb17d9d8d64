// The running program: quit requests, the quit/pause/focus notifications and a few settings.
// Every way the program ends (Quit, the end of a scripted run, a closed window, SIGINT/SIGTERM)
// raises the quit notification first, because the game saves on quit.
#pragma once

#include "engine/core/Event.h"

#include <string>

namespace engine {

class Application {
public:
    // Ends the loop after the current frame.
    static void Quit();
    static bool IsQuitRequested();
    static bool IsPlaying();

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps); // -1: as fast as the platform allows
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static bool IsFocused();
    static bool IsPaused();

    // Raised after every behaviour's OnApplicationQuit, once per run.
    static Event<>& quitting();
    static Event<bool>& focusChanged();
    static Event<bool>& pauseChanged();

    // Stops the loop on SIGINT and SIGTERM through the ordinary quit path; a second signal ends
    // the process at once (exit status 128 + signal).
    static void InstallSignalHandlers();
};

} // namespace engine
