// The engine's pointer and keyboard: what the primary pointer (the left mouse button on the
// desktop, the first touch where there is touch) and the keys did this frame.
//
// Devices feed it at any time between frames: the window calls SetPointer and PushKey from its
// events; headless runs and tests queue a scripted pointer, one sample per frame, and so drive
// the game through the same path as a person. At the start of every frame (Engine's
// onInputRefresh) the fed state is latched: down/up edges seen since the last frame become this
// frame's "pressed" and "released", so a tap shorter than a frame is not lost.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/platform/KeyCode.h"

#include <span>
#include <vector>

namespace engine {

// One frame of a scripted pointer: where it is (pixels, origin bottom-left) and whether it is held.
struct PointerSample {
    Vector2 position;
    bool pressed = false;
};

class InputState {
public:
    // --- Feeding (window backend, scripts, tests) --------------------------------------------
    // The primary pointer's pixel position (origin bottom-left) and button or touch state.
    static void SetPointer(Vector2 pixelPosition, bool pressed);
    static void SetPointerPosition(Vector2 pixelPosition);
    static void PushKey(KeyCode key, bool down);
    // Scripted pointer: each sample is applied at one frame start, in order, before latching.
    static void QueuePointer(std::span<const PointerSample> samples);
    static void QueuePointer(const PointerSample& sample) { QueuePointer(std::span(&sample, 1)); }
    static size_t QueuedPointerSamples();
    // Samples for a press at `from`, a straight drag reaching `to` after `frames` held frames,
    // and a release there; a tap is a drag of zero frames.
    static std::vector<PointerSample> Drag(Vector2 from, Vector2 to, int frames);
    static std::vector<PointerSample> Tap(Vector2 at) { return Drag(at, at, 0); }

    // --- Reading (this frame's latched state) --------------------------------------------------
    static Vector2 PointerPosition();
    static bool PointerDown(); // went down this frame
    static bool PointerHeld(); // is held this frame
    static bool PointerUp();   // went up this frame
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Hooks the latch into the current Engine's frame start (done by every call above, so
    // callers rarely need it); a new Engine starts from a clean state.
    static void EnsureInstalled();
    // Latches the fed state; the engine calls it at each frame start.
    static void Refresh();
    // Forgets everything fed and latched.
    static void Reset();
};

} // namespace engine
