// Conversions between screen points (pixels, origin bottom-left) and the local points of UI
// rectangles, through the canvas each rectangle was last laid out in.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine::ui {

class RectTransform;

class RectTransformUtility {
public:
    // Where the screen point meets the rectangle's plane, in its local space. False when the
    // rectangle has not been laid out in a canvas or the point cannot reach its plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   Vector2& localPoint);
    // The same point in world space.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint);
    // A local point of the rectangle on the screen (for an overlay canvas; world-space canvases
    // go through their camera).
    static bool LocalPointToScreenPoint(const RectTransform& rect, const Vector2& localPoint,
                                        Vector2& screenPoint);
};

} // namespace engine::ui
