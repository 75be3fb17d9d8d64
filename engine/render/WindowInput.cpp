#include "engine/render/WindowInput.h"

namespace engine {

WindowInput& WindowInput::Current() {
    static WindowInput state;
    return state;
}

void WindowInput::BeginFrame() {
    auto clear = [](PointerState& p) {
        p.pressed = p.released = false;
        p.delta = {};
    };
    clear(mouse);
    for (auto& t : touches) {
        clear(t);
        if (!t.down) t.active = false, t.id = -1;
    }
    keyboard.pressed.reset();
    keyboard.released.reset();
    scrollDelta = 0;
    edgeCount = 0;
}

const PointerState& WindowInput::Primary() const {
    for (const PointerState& t : touches)
        if (t.active) return t;
    return mouse;
}

void WindowInput::AddEdge(const PointerState& pointer) {
    if (&Primary() != &pointer) return;
    if (edgeCount == MAX_EDGES) --edgeCount;
    edges[edgeCount++] = {pointer.position, pointer.down};
}

void WindowInput::MouseMove(const Vector2& p) {
    if (mouse.active) mouse.delta = mouse.delta + (p - mouse.position);
    mouse.active = true;
    mouse.position = p;
}

void WindowInput::MouseButton(bool down) {
    mouse.active = true;
    if (down && !mouse.down) mouse.pressed = true;
    if (!down && mouse.down) mouse.released = true;
    bool changed = down != mouse.down;
    mouse.down = down;
    if (changed) AddEdge(mouse);
}

void WindowInput::Touch(int fingerId, bool down, const Vector2& p) {
    PointerState* slot = nullptr;
    for (auto& t : touches)
        if (t.active && t.id == fingerId) slot = &t;
    if (!slot && down)
        for (auto& t : touches)
            if (!t.active) {
                slot = &t;
                break;
            }
    if (!slot) return;
    slot->id = fingerId;
    slot->active = true;
    slot->position = p;
    if (down && !slot->down) slot->pressed = true;
    if (!down && slot->down) slot->released = true;
    bool changed = down != slot->down;
    slot->down = down;
    if (changed) AddEdge(*slot);
}

void WindowInput::TouchMove(int fingerId, const Vector2& p) {
    for (auto& t : touches)
        if (t.active && t.id == fingerId) {
            t.delta = t.delta + (p - t.position);
            t.position = p;
        }
}

void WindowInput::KeyChange(int scancode, bool down) {
    if (scancode < 0 || size_t(scancode) >= KeyboardState::KEY_COUNT) return;
    size_t k = size_t(scancode);
    if (down && !keyboard.down.test(k)) keyboard.pressed.set(k);
    if (!down && keyboard.down.test(k)) keyboard.released.set(k);
    keyboard.down.set(k, down);
}

int WindowInput::ActiveTouchCount() const {
    int n = 0;
    for (const auto& t : touches)
        n += t.active ? 1 : 0;
    return n;
}

} // namespace engine
