/*
 * Holds the program-wide settings and events in one state object, and reads or sets the run's
 * flags on the current Engine. Without an engine, Quit does nothing and the program counts as not
 * playing, focused and not paused. A first signal only raises a flag, which reaches the engine
 * when IsQuitRequested is next called, so the loop has to keep polling it.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace engine {
namespace {

// Never cleared: once a signal has arrived, IsQuitRequested stays true for the rest of the
// process.
std::atomic<bool> g_signalled{false};

struct AppState {
    int targetFrameRate = -1;
    std::string persistentDataPath;
    Event<> quitting;
    Event<bool> focusChanged;
    Event<bool> pauseChanged;
};

// Built on first use, so static initialisers elsewhere can already reach the settings and events.
AppState& State() {
    static AppState state;
    return state;
}

// The first signal asks the loop to quit between frames; a second ends the process at once, so a
// frame that never ends cannot hold a run that was told to stop.
extern "C" void OnSignal(int signal) {
    // The exchange returns the old value: false for the first signal, true for the next, which
    // exits with 130 for SIGINT (2). _Exit runs no destructors or atexit handlers, as a signal
    // handler requires.
    if (g_signalled.exchange(true)) std::_Exit(128 + signal);
}

} // namespace

void Application::Quit() {
    if (Engine::Exists()) Engine::Current()._quitRequested = true;
}

bool Application::IsQuitRequested() {
    // Asking has a side effect: the signal is copied into the engine's own flag.
    if (g_signalled && Engine::Exists()) Engine::Current()._quitRequested = true;
    return g_signalled || (Engine::Exists() && Engine::Current()._quitRequested);
}

bool Application::IsPlaying() {
    return Engine::Exists() && !Engine::Current()._quitNotified;
}

int Application::TargetFrameRate() {
    return State().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps <= 0 ? -1 : fps;
}
const std::string& Application::PersistentDataPath() {
    return State().persistentDataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    State().persistentDataPath = std::move(path);
}
bool Application::IsFocused() {
    return !Engine::Exists() || Engine::Current()._focused;
}
bool Application::IsPaused() {
    return Engine::Exists() && Engine::Current()._paused;
}

Event<>& Application::quitting() {
    return State().quitting;
}
Event<bool>& Application::focusChanged() {
    return State().focusChanged;
}
Event<bool>& Application::pauseChanged() {
    return State().pauseChanged;
}

void Application::InstallSignalHandlers() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

} // namespace engine
