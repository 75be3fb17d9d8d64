// The debug panels' drawing: an immediate-mode GUI on the window's GL context, drawn over the
// frame after the game's own screens. Only debug panels (the cheat menus) draw through it.
//
// Panels subscribe to onGui() and call Button/Box from there; a pass exists only where a window
// or an offscreen surface does, so a headless run never raises onGui and draws nothing.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/Rect.h"

#include <memory>
#include <string_view>

namespace engine {

class Window;

class DebugGui {
public:
    // Starts the GUI on `window`'s context (which must be current). One at a time.
    explicit DebugGui(Window& window);
    ~DebugGui();
    DebugGui(const DebugGui&) = delete;
    DebugGui& operator=(const DebugGui&) = delete;

    // One GUI pass over the frame buffer the window has bound: input from the engine's pointer,
    // onGui raised, the result drawn.
    void Render();

    // Raised inside each pass; rectangles are screen pixels from the top-left corner.
    static Event<>& onGui();
    // True while a pass runs.
    static bool InPass();
    // A button; true on the frame it was clicked. `fontSize` in pixels.
    static bool Button(const Rect& rect, std::string_view label, int fontSize);
    // A framed box showing `text`.
    static void Box(const Rect& rect, std::string_view text, int fontSize);

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
