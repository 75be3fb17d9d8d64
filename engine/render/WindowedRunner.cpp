#include "engine/render/WindowedRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/InputState.h"
#include "engine/render/Window.h"
#include "engine/render/WindowInput.h"

#include <SDL2/SDL.h>

namespace engine {

void WindowedRunner::Step(float frameTime) {
    WindowInput& input = WindowInput::Current();
    input.BeginFrame();
    WindowEvents events = _window.PumpEvents(input);
    // The game reads one primary pointer: the first finger down where there is touch, else the
    // mouse. Every press and lift goes in, in order, then where the pointer ended up.
    for (size_t i = 0; i < input.edgeCount; ++i)
        InputState::SetPointer(input.edges[i].position, input.edges[i].down);
    const PointerState& primary = input.Primary();
    if (primary.active || primary.released) InputState::SetPointer(primary.position, primary.down);
    if (events.quit) Application::Quit();
    if (events.focusChanged) _engine.NotifyFocus(events.focused);
    if (events.minimizedChanged && events.minimized != _minimized) {
        _minimized = events.minimized;
        _engine.NotifyPause(_minimized);
    }
    if (Application::IsQuitRequested()) return;
    _engine.Frame(frameTime);
    if (!_minimized) _window.Present();
}

uint64_t WindowedRunner::Run(uint64_t frames) {
    uint64_t ran = 0;
    const double frequency = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    float delta = 1.0f / 60.0f;
    while ((frames == 0 || ran < frames) && !Application::IsQuitRequested()) {
        int fps = Application::TargetFrameRate();
        _window.SetVSync(fps <= 0);
        Step(delta);
        if (Application::IsQuitRequested()) break;
        ++ran;
        // Pace to the target rate; a minimised window idles at a low rate.
        double target = _minimized ? 0.1 : (fps > 0 ? 1.0 / fps : 0.0);
        double elapsed = double(SDL_GetPerformanceCounter() - last) / frequency;
        if (elapsed < target) SDL_Delay(Uint32((target - elapsed) * 1000.0));
        uint64_t now = SDL_GetPerformanceCounter();
        delta = float(double(now - last) / frequency);
        last = now;
    }
    _engine.NotifyQuit();
    return ran;
}

} // namespace engine
