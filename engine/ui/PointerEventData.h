// What the event system tells a handler about the pointer: where it is and moved this frame,
// where it went down, and the objects it entered, pressed and drags.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Graphic;

struct PointerEventData {
    int pointerId = -1; // -1: the mouse or the first touch, the only pointer the engine tracks
    Vector2 position;   // screen pixels, origin bottom-left
    Vector2 delta;      // movement since the last frame
    Vector2 pressPosition;
    Ref<Graphic> hitGraphic;         // the topmost raycast target under the pointer, if any
    Ref<GameObject> pointerEnter;    // the object of that graphic
    Ref<GameObject> pointerPress;    // what took the press (a down or click handler)
    Ref<GameObject> rawPointerPress; // the object hit when the press began
    Ref<GameObject> pointerDrag;     // the drag handler found at the press
    bool dragging = false;
    bool eligibleForClick = false;
    // Set by a potential-drag handler that wants its drag to start at once, not after the threshold.
    bool useDragThreshold = true;
    int clickCount = 0;
};

} // namespace engine::ui
