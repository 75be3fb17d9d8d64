// The game's one view of the pointer (mouse or first touch) in screen-independent units, and its
// swipe questions; the launcher and the rooms scroller read it. Positions and deltas are in
// viewport units (x / screen width, y / screen height, origin bottom-left), so a threshold is a
// fraction of the screen.
//
// The first use creates the scene-independent "input" object whose component refreshes this
// state once per frame. It refreshes right after the engine latches the devices, before any
// Update, so every reader in a frame sees that frame's values.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/KeyCode.h"

namespace quorvel::Runtime {

class Input {
public:
    static constexpr float SWIPE_THRESHOLD = 0.01f;

    static bool PointerPressed();                   // went down this frame
    static bool PointerPressing();                  // is held
    static bool PointerUp();                        // went up this frame
    static engine::Vector2 pointerScreenPosition(); // pixels

    static engine::Vector2 ScreenPointToViewport(engine::Vector2 p);
    static engine::Vector2 ViewportPointToScreen(engine::Vector2 p);

    // True when the pointer was held at the previous refresh and is held now, and the last
    // frame's movement, weighted per axis by `axis`, is longer than the threshold (clamped to
    // 0 … 1). The frame the pointer goes down never swipes.
    static bool Swipe(engine::Vector3 axis, float threshold);
    static bool Swipe(engine::Vector3 axis) { return Swipe(axis, swipeThreshold()); }
    static bool HorizontalSwipe(float threshold);
    static bool HorizontalSwipe() { return HorizontalSwipe(swipeThreshold()); }
    static bool VerticalSwipe(float threshold);
    static bool VerticalSwipe() { return VerticalSwipe(swipeThreshold()); }
    // The direction tests compare the movement with the threshold as given (not clamped), so
    // down and left need a movement beyond −threshold.
    static bool UpSwipe(float threshold);
    static bool UpSwipe() { return UpSwipe(swipeThreshold()); }
    static bool BottomSwipe(float threshold);
    static bool BottomSwipe() { return BottomSwipe(swipeThreshold()); }
    static bool RightSwipe(float threshold);
    static bool RightSwipe() { return RightSwipe(swipeThreshold()); }
    static bool LeftSwipe(float threshold);
    static bool LeftSwipe() { return LeftSwipe(swipeThreshold()); }

    static bool GetKeyDown(engine::KeyCode key);
    static bool GetKey(engine::KeyCode key);
    static bool GetKeyUp(engine::KeyCode key);

    static float swipeThreshold();
    static void SetSwipeThreshold(float threshold);

    // The state of the last refresh.
    static engine::Vector2 lastPointerSwipedPosition();
    static engine::Vector2 lastPointerPosition();
    static engine::Vector2 pointerDelta();
    static engine::Vector2 pointerSwipeDelta();
    // Whether the pointer was held at the refresh before the last one.
    static bool pointerPressedLastFrame();
    static engine::Vector2 pointerOffsetFromCenter();
    static engine::Vector2 pointerPosition();

    // Creates the "input" object if this engine has none yet.
    static void EnsureCreated();

private:
    friend class InputRefresher;
    static void Refresh();
};

} // namespace quorvel::Runtime
