/*
 * Converts a screen point in two steps: the owning canvas maps it to canvas space, then the
 * rectangle maps that into its own plane. The world-point and containment queries build on this
 * conversion and fail whenever it does. The way back goes through the Transform instead.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screenPoint,
                                                              Vector2& localPoint) {
    Canvas* canvas = rect.OwningCanvas();
    Vector2 canvasPoint;
    // A rectangle that its canvas's latest layout did not reach has no owner and fails here.
    if (!canvas || !canvas->ScreenToCanvasPoint(screenPoint, canvasPoint)) return false;
    return rect.CanvasToLocalPoint(canvasPoint, localPoint);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screenPoint,
                                                              Vector3& worldPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    worldPoint = rect.transform().TransformPoint({local.x, local.y, 0.0f});
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        const Vector2& screenPoint) {
    Vector2 local;
    // The bounds test runs only after a successful conversion, since local holds no result
    // otherwise.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.GetRect().Contains(local);
}

bool RectTransformUtility::LocalPointToScreenPoint(const RectTransform& rect, const Vector2& localPoint,
                                                   Vector2& screenPoint) {
    Canvas* canvas = rect.OwningCanvas();
    // On an overlay canvas, world x and y serve directly as screen pixels. Other render modes
    // return false and leave screenPoint unchanged.
    if (!canvas || canvas->GetRenderMode() != RenderMode::ScreenSpaceOverlay) return false;
    Vector3 world = rect.transform().TransformPoint({localPoint.x, localPoint.y, 0.0f});
    screenPoint = {world.x, world.y};
    return true;
}

} // namespace engine::ui
