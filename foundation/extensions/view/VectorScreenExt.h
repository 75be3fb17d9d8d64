// The vector and node helpers that need a camera or a UI rectangle: where a world point shows on
// the screen, in the viewport, inside a UI rectangle or on a canvas (waypoint markers, coins
// flying to a counter). Kept apart from VectorExt so the core helpers need no renderer.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Transform;
namespace ui {
class Canvas;
class RectTransform;
} // namespace ui
} // namespace engine

namespace quorvel::Extensions {

class VectorScreenExt {
public:
    // The camera's screen projection (pixels, origin bottom-left), x and y.
    static engine::Vector2 GetScreenPosition(const engine::Vector3& point, const engine::Camera& camera);
    // The camera's viewport projection (0..1 across its rectangle), x and y.
    static engine::Vector2 GetViewportPosition(const engine::Vector3& point, const engine::Camera& camera);
    // A screen point in the camera's viewport units, x and y.
    static engine::Vector2 ToViewportPosition(const engine::Vector2& screenPoint,
                                              const engine::Camera& camera);
    // The screen projection as a local point of the UI rectangle; (0, 0) when the rectangle has
    // not been laid out or the point cannot reach its plane.
    static engine::Vector2 ToLocalPositionInRect(const engine::Vector3& point, const engine::Camera& camera,
                                                 const engine::ui::RectTransform& rect);
    // (screen point − half the canvas' pixel size) × the canvas' scale factor.
    static engine::Vector2 FromWorldToCanvasPosition(const engine::Vector3& point,
                                                     const engine::Camera& camera,
                                                     const engine::ui::Canvas& canvas);

    // The same on a node's position.
    static engine::Vector2 GetViewportPosition(const engine::Transform& node, const engine::Camera& camera);
    static engine::Vector2 GetLocalPositionInRect(const engine::Transform& node, const engine::Camera& camera,
                                                  const engine::ui::RectTransform& rect);
};

} // namespace quorvel::Extensions
