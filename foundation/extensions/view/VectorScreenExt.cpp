/*
 * Projects world points through a camera and drops the depth, then turns the screen point into the
 * space a caller needs. The node overloads read the node's position and hand it to the point
 * versions. Placing a point in a UI rectangle goes one of two ways: under a world-space canvas a
 * ray is met with the rectangle's plane, while under another canvas, or none, the engine's
 * rectangle utility does the work. The class keeps no state, so calls may come in any order.
 */
#include "foundation/extensions/view/VectorScreenExt.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace quorvel::Extensions {

namespace {
engine::Vector2 XY(const engine::Vector3& v) {
    return {v.x, v.y};
}
} // namespace

engine::Vector2 VectorScreenExt::GetScreenPosition(const engine::Vector3& point,
                                                   const engine::Camera& camera) {
    return XY(camera.WorldToScreenPoint(point));
}

engine::Vector2 VectorScreenExt::GetViewportPosition(const engine::Vector3& point,
                                                     const engine::Camera& camera) {
    return XY(camera.WorldToViewportPoint(point));
}

engine::Vector2 VectorScreenExt::ToViewportPosition(const engine::Vector2& screenPoint,
                                                    const engine::Camera& camera) {
    return XY(camera.ScreenToViewportPoint(engine::Vector3(screenPoint.x, screenPoint.y, 0)));
}

engine::Vector2 VectorScreenExt::ToLocalPositionInRect(const engine::Vector3& point,
                                                       const engine::Camera& camera,
                                                       const engine::ui::RectTransform& rect) {
    const engine::Vector2 screen = GetScreenPosition(point, camera);
    const engine::ui::Canvas* canvas = rect.OwningCanvas();
    if (canvas && canvas->GetRenderMode() == engine::ui::RenderMode::WorldSpace) {
        // A rectangle in the world is seen through this camera: where its ray meets the plane.
        const engine::Ray ray = camera.ScreenPointToRay(engine::Vector3(screen.x, screen.y, 0));
        const engine::Transform& t = rect.transform();
        // The rectangle lies in its local XY plane, so its rotated forward axis is the plane's
        // normal.
        const engine::Vector3 normal = t.Rotation() * engine::Vector3::Forward();
        const float facing = engine::Vector3::Dot(ray.direction, normal);
        // The next division needs a ray that is not parallel to the plane; below this limit the
        // answer is (0, 0).
        if (std::fabs(facing) < 1e-6f) return {}; // seen edge-on
        // Distance along the ray: with the origin at z 0, the rectangle at z 10 and both
        // directions (0, 0, 1), it is 10 / 1 = 10. A flipped normal changes both signs and gives
        // the same 10.
        const float distance = engine::Vector3::Dot(t.Position() - ray.origin, normal) / facing;
        // The inverse transform takes out position, rotation and scale, leaving the hit in the
        // rectangle's own units.
        return XY(t.InverseTransformPoint(ray.origin + ray.direction * distance));
    }
    engine::Vector2 local;
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, local)) return {};
    return local;
}

engine::Vector2 VectorScreenExt::FromWorldToCanvasPosition(const engine::Vector3& point,
                                                           const engine::Camera& camera,
                                                           const engine::ui::Canvas& canvas) {
    const float scale = canvas.ScaleFactor();
    const engine::Rect r = canvas.Rect().GetRect();
    const engine::Vector2 halfPixels(r.width * scale * 0.5f, r.height * scale * 0.5f);
    const engine::Vector2 screen = GetScreenPosition(point, camera);
    return {(screen.x - halfPixels.x) * scale, (screen.y - halfPixels.y) * scale};
}

engine::Vector2 VectorScreenExt::GetViewportPosition(const engine::Transform& node,
                                                     const engine::Camera& camera) {
    return GetViewportPosition(node.Position(), camera);
}

engine::Vector2 VectorScreenExt::GetLocalPositionInRect(const engine::Transform& node,
                                                        const engine::Camera& camera,
                                                        const engine::ui::RectTransform& rect) {
    return ToLocalPositionInRect(node.Position(), camera, rect);
}

} // namespace quorvel::Extensions
