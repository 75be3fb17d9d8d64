// The desktop window (SDL2) with its OpenGL 3.3 core context, or the same context on a hidden
// offscreen surface (EGL, no display) for screenshots in headless runs and tests. Every frame is
// drawn into an offscreen framebuffer of the drawable's size, which Present shows and
// ReadPixels reads, so a screenshot is exactly what the window shows.
#pragma once

#include "engine/render/Image.h"

#include <memory>
#include <string>

namespace engine {

class GraphicsDevice;
struct WindowInput;

struct WindowOptions {
    std::string title = "Quorvel";
    int width = 540; // a phone held upright
    int height = 960;
    bool resizable = true;
    bool vsync = true;
};

// What the platform said since the last PumpEvents (besides input, which goes to WindowInput).
struct WindowEvents {
    bool quit = false;
    bool focusChanged = false, focused = true;
    bool minimizedChanged = false, minimized = false;
    bool resized = false;
};

class Window {
public:
    // True when a desktop session is there to show a window on.
    static bool DisplayAvailable();
    // A visible window. Throws RenderError when SDL or GL cannot start.
    static std::unique_ptr<Window> Open(const WindowOptions& options = {});
    // A hidden surface of the given size on the offscreen video driver. Throws RenderError.
    static std::unique_ptr<Window> OpenOffscreen(int width, int height);
    ~Window();

    bool Offscreen() const;
    int Width() const; // drawable pixels
    int Height() const;
    GraphicsDevice& Device();

    // Binds the frame's framebuffer (resized to the drawable if needed) for drawing.
    void BeginFrame();
    // Shows the frame (a no-op offscreen).
    void Present();
    // The last frame drawn, top row first.
    Image ReadPixels() const;
    void SetVSync(bool on);

    // Reads pending platform events into `input` and returns the window's own.
    WindowEvents PumpEvents(WindowInput& input);

    struct Impl; // the SDL and GL state, in Window.cpp

private:
    Window();
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
