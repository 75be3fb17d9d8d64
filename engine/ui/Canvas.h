// The root of a UI tree: lays out its RectTransforms every frame, gathers its graphics in draw
// order (later siblings on top) with the canvas-group state and clipping they inherit, and is
// what the event system raycasts and the UI renderer draws. Screen-overlay canvases cover the
// screen (scaled by a CanvasScaler on the same object); world-space canvases sit in the scene.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace engine {
class Camera;
}

namespace engine::ui {

class Graphic;
class RectTransform;
struct UiMesh;

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 1 };

class Canvas final : public Behaviour {
    QUORVEL_REFLECTED
public:
    Canvas() = default;

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    // Higher sort orders draw later and are hit first.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // The camera a world-space canvas is seen and raycast through (the main camera when unset).
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    // Screen pixels per canvas unit of a screen-overlay canvas (from its CanvasScaler, else 1).
    float ScaleFactor() const { return _scaleFactor; }
    // Not nested in another canvas: roots are laid out, drawn and raycast; nested ones are part
    // of their root's tree.
    bool IsRootCanvas() const;

    RectTransform& Rect() const;
    // Lays out the tree and gathers the graphics. Cheap when nothing moved; allocates nothing
    // once the lists have grown to the tree's size.
    void UpdateLayout();
    // Appends the geometry of every graphic, in draw order and canvas space, as of the last layout.
    void BuildMesh(UiMesh& mesh) const;
    // This canvas' graphics in draw order, as of the last layout; an entry reads as null once its
    // graphic is destroyed.
    const std::vector<Ref<Graphic>>& Graphics() const { return _graphics; }
    // Canvas space (the root's local space) to world space; for an overlay, world is screen pixels.
    const Matrix4x4& CanvasToWorld() const;
    // Where a screen point meets this canvas' plane, in canvas space. False when it cannot (a
    // world-space canvas with no camera, or a ray parallel to the canvas).
    bool ScreenToCanvasPoint(const Vector2& screenPoint, Vector2& canvasPoint) const;

    // Every live root canvas, first drawn first: world-space before overlay, then by sort order,
    // then in the order they were enabled.
    static const std::vector<Canvas*>& RootsInDrawOrder();
    // The topmost raycast target of this canvas' last layout under a canvas-space point, or null.
    Graphic* RaycastTarget(const Vector2& canvasPoint) const;
    // Lays out every live root canvas.
    static void UpdateAllLayouts();

private:
    friend class Graphic;
    friend class RectTransform;
    struct WalkState {
        float alpha;
        bool interactable;
        bool blocksRaycasts;
        bool clipped;
        engine::Rect clip;
    };
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Walk(RectTransform& rect, const Matrix4x4& toCanvas, WalkState state);
    // A graphic of the last layout that is still live, enabled and still this canvas' own.
    const Graphic* Drawn(const Ref<Graphic>& entry) const;

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    Ref<Camera> _worldCamera;

    float _scaleFactor = 1.0f;
    uint64_t _enableOrder = 0;
    uint64_t _layouts = 0; // moves on at every layout and when disabled
    std::vector<Ref<Graphic>> _graphics;
};

} // namespace engine::ui
