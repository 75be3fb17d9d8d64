// The part of the screen that no notch, rounded corner or system bar covers, in pixels (origin
// bottom-left). The device backend sets it; it is the whole screen until then, and tests set it.
#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

class SafeArea {
public:
    static Rect Get();
    // Clamped to the screen; an empty rectangle means "the whole screen".
    static void Set(const Rect& pixels);
    // The anchors that make a rectangle under a full-screen canvas cover exactly the safe area.
    static void Anchors(Vector2& anchorMin, Vector2& anchorMax);
};

} // namespace engine::ui
