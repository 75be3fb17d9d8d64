// The layout rectangle of a UI element: anchors in the parent's rectangle, a pivot, the anchored
// position and size delta. It drives the object's Transform (local x/y from the layout, scale and
// Z rotation stored there), so the rest of the engine sees an ordinary transform.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class RectMask2D;

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Component {
    QUORVEL_REFLECTED
public:
    RectTransform() = default;

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& v);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(const Vector2& v);
    // The pivot's offset from the reference point between the anchors (canvas units).
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const Vector2& v);
    // The size minus the size of the anchors' span in the parent.
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& v);
    // Sets the size along one axis, keeping the anchors. Every setter here refuses a value that is
    // not a finite number (logged, nothing changes).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Scale and rotation live on the Transform; these are the UI's names for them.
    Vector3 LocalScale() const;
    void SetLocalScale(const Vector3& s);
    float ZRotation() const; // degrees about the local forward axis
    void SetZRotation(float degrees);

    // The rectangle in local space (relative to the pivot), as of the last layout.
    Rect GetRect() const { return _rect; }
    Vector2 Size() const { return _rect.Size(); }
    // Corners in world space, counter-clockwise from bottom-left.
    void GetWorldCorners(Vector3 out[4]) const;
    // Local space to the space of the root canvas, as of the last layout.
    const Matrix4x4& LocalToCanvas() const { return _toCanvas; }
    // Where a canvas-space point lies in this element's plane, in local space, as of the last
    // layout. False when the element is scaled to nothing or turned edge-on: then it covers no point.
    bool CanvasToLocalPoint(const Vector2& canvasPoint, Vector2& localPoint) const;
    // The nearest RectTransform above, or null.
    RectTransform* ParentRect() const;
    // Recomputes the rectangle and the Transform's local position from the parent's rectangle.
    void Recalculate();

    // Canvas group state inherited along the hierarchy, as of the last layout.
    float GroupAlpha() const { return _groupAlpha; }
    bool GroupInteractable() const { return _groupInteractable; }
    bool GroupBlocksRaycasts() const { return _groupBlocksRaycasts; }
    // The root canvas of the last layout that reached this element, or null (never reached, or
    // that canvas has since been laid out without it, disabled or destroyed).
    Canvas* OwningCanvas() const;

private:
    friend class Canvas;
    friend class Graphic;
    friend class CanvasGroup;
    friend class LayoutGroup;
    friend class RectMask2D;
    friend class ContentSizeFitter;
    // Lays the rectangle out in a parent rectangle (parent local space) and moves the Transform.
    void ApplyLayout(const Rect& parentRect);
    // A root: its rectangle is `size` around the pivot, whatever the anchors say.
    void ApplyRootLayout(const Vector2& size);
    void OnAfterDeserialize() override;
    // Logs and answers true when a value is not finite.
    bool Refuse(bool finite, const char* what) const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _pivot{0.5f, 0.5f};

    // Layout results and the components of this object that take part in it (set by them).
    Rect _rect{-50.0f, -50.0f, 100.0f, 100.0f};
    Matrix4x4 _toCanvas = Matrix4x4::Identity();
    Ref<Canvas> _canvas;
    uint64_t _canvasLayout = 0; // the canvas' layout count when it reached this element
    Graphic* _graphic = nullptr;
    CanvasGroup* _group = nullptr;
    LayoutGroup* _layoutGroup = nullptr;
    RectMask2D* _mask = nullptr;
    ContentSizeFitter* _fitter = nullptr;
    float _groupAlpha = 1.0f;
    bool _groupInteractable = true;
    bool _groupBlocksRaycasts = true;
};

} // namespace engine::ui
