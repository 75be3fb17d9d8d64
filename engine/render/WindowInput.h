// The raw input of the current frame as the window saw it: the mouse, every touch and the keyboard
// by scancode. The window runner hands the primary pointer (the first touch, else the mouse), each
// of its presses and lifts, and the keys on to the engine's InputState (engine/platform), which is
// what the game reads; nothing here interprets gestures.
//
// Positions are screen pixels with the origin at the bottom-left (as Camera::ScreenPointToRay
// takes them). "Pressed" and "released" hold for the one frame in which the change arrived.
#pragma once

#include "engine/math/Vector2.h"

#include <array>
#include <bitset>
#include <cstdint>

namespace engine {

struct PointerState {
    int id = -1;         // -1 for the mouse, else the touch's finger id
    bool active = false; // the mouse is always active once seen; a touch while the finger is down
    bool down = false;
    bool pressed = false;
    bool released = false;
    Vector2 position;
    Vector2 delta; // movement this frame
};

// Key codes are the USB HID usage ids (the platform's scancodes), so layouts do not matter.
enum class Key : uint16_t {
    A = 4,
    D = 7,
    S = 22,
    W = 26,
    Return = 40,
    Escape = 41,
    Backspace = 42,
    Tab = 43,
    Space = 44,
    F1 = 58,
    F5 = 62,
    Right = 79,
    Left = 80,
    Down = 81,
    Up = 82,
};

struct KeyboardState {
    static constexpr size_t KEY_COUNT = 512;
    std::bitset<KEY_COUNT> down, pressed, released;

    bool Down(Key k) const { return down.test(size_t(k)); }
    bool Pressed(Key k) const { return pressed.test(size_t(k)); }
    bool Released(Key k) const { return released.test(size_t(k)); }
};

// One press or lift of the primary pointer, in the order the events came.
struct PointerEdge {
    Vector2 position;
    bool down = false;
};

struct WindowInput {
    static constexpr size_t MAX_TOUCHES = 10;
    static constexpr size_t MAX_EDGES = 16;

    PointerState mouse;
    std::array<PointerState, MAX_TOUCHES> touches;
    KeyboardState keyboard;
    float scrollDelta = 0;
    // The primary pointer's presses and lifts this frame, so a tap shorter than a frame, or a lift
    // and a new press, reaches the game edge by edge. Past MAX_EDGES the last one is overwritten.
    std::array<PointerEdge, MAX_EDGES> edges{};
    size_t edgeCount = 0;

    // The program's input, shared by the window (writer) and the input module (reader).
    static WindowInput& Current();

    // Clears the one-frame flags and deltas; called before the frame's events are applied.
    void BeginFrame();
    // Event application, used by the window backend and by tests.
    void MouseMove(const Vector2& position);
    void MouseButton(bool down);
    void Touch(int fingerId, bool down, const Vector2& position);
    void TouchMove(int fingerId, const Vector2& position);
    void KeyChange(int scancode, bool down);
    int ActiveTouchCount() const;
    // The pointer the game reads: the first active touch, else the mouse.
    const PointerState& Primary() const;

private:
    void AddEdge(const PointerState& pointer);
};

} // namespace engine
