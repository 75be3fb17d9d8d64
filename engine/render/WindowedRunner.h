// The frame loop of a windowed run: real time between frames, paced to
// Application::TargetFrameRate (or the display's refresh with vsync when it is -1), platform
// events into InputState and the engine's notifications (a closed window quits, focus and
// minimising reach OnApplicationFocus/OnApplicationPause), and the quit notification before
// the loop ends.
#pragma once

#include <cstdint>

namespace engine {

class Engine;
class Window;

class WindowedRunner {
public:
    WindowedRunner(Engine& engine, Window& window) : _engine(engine), _window(window) {}

    // Runs until the game quits, the window closes, or `frames` have run (0: no limit). Returns
    // the number of frames run. Draws through whatever hooks Engine::onRender (a SceneRenderer).
    uint64_t Run(uint64_t frames = 0);
    // One pass of the loop with a given frame time: events, the frame, presenting. Used by Run
    // and by tests that need a fixed step.
    void Step(float frameTime);

private:
    Engine& _engine;
    Window& _window;
    bool _minimized = false;
};

} // namespace engine
