/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle around the pivot and the
 * Transform's local x and y. The layout setters check their input, store it and call Recalculate,
 * which reads the parent's current _rect, so a parent has to be laid out before its children.
 * Recalculate does not descend: children keep their old rectangles until they are laid out
 * themselves. Point conversion and canvas ownership rest on state from the last canvas layout,
 * which the setters leave as it was.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <string>

namespace engine::ui {

namespace {
bool Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

// Takes the outcome of the check, not the value, and returns true on refusal so that callers can
// leave before storing anything.
bool RectTransform::Refuse(bool finite, const char* what) const {
    if (finite) return false;
    Log::Error(std::string("RectTransform ") + what + " must be finite numbers.", this);
    return true;
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    if (Refuse(Finite(v), "anchors")) return;
    _anchorMin = v;
    Recalculate();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    if (Refuse(Finite(v), "anchors")) return;
    _anchorMax = v;
    Recalculate();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    if (Refuse(Finite(min) && Finite(max), "anchors")) return;
    _anchorMin = min;
    _anchorMax = max;
    Recalculate();
}

void RectTransform::SetPivot(const Vector2& v) {
    if (Refuse(Finite(v), "pivot")) return;
    _pivot = v;
    Recalculate();
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    if (Refuse(Finite(v), "position")) return;
    _anchoredPosition = v;
    Recalculate();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    if (Refuse(Finite(v), "size")) return;
    _sizeDelta = v;
    Recalculate();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (Refuse(std::isfinite(size), "size")) return;
    RectTransform* parent = ParentRect();
    int i = static_cast<int>(axis);
    float parentSize = parent ? parent->_rect.Size()[i] : 0.0f;
    // ApplyLayout adds the anchors' span back, so it is taken off here. With a parent 800 wide,
    // anchors at 0.25 and 0.75 and a size of 500, the span is 400 and the delta becomes 100.
    _sizeDelta[i] = size - parentSize * (_anchorMax[i] - _anchorMin[i]);
    Recalculate();
}

Vector3 RectTransform::LocalScale() const {
    return transform().LocalScale();
}

void RectTransform::SetLocalScale(const Vector3& s) {
    if (Refuse(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z), "scale")) return;
    transform().SetLocalScale(s);
}

float RectTransform::ZRotation() const {
    return transform().LocalEulerAngles().z;
}

void RectTransform::SetZRotation(float degrees) {
    if (Refuse(std::isfinite(degrees), "rotation")) return;
    transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, degrees));
}

// The order is bottom-left, top-left, top-right, bottom-right in local terms. The Transform's
// present matrix is used, not the one saved by the last layout.
void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    const Matrix4x4& m = transform().LocalToWorldMatrix();
    out[0] = m.MultiplyPoint3x4({_rect.XMin(), _rect.YMin(), 0.0f});
    out[1] = m.MultiplyPoint3x4({_rect.XMin(), _rect.YMax(), 0.0f});
    out[2] = m.MultiplyPoint3x4({_rect.XMax(), _rect.YMax(), 0.0f});
    out[3] = m.MultiplyPoint3x4({_rect.XMax(), _rect.YMin(), 0.0f});
}

bool RectTransform::CanvasToLocalPoint(const Vector2& canvasPoint, Vector2& localPoint) const {
    // The local plane's x and y axes as they land on the canvas; the inverse of a singular matrix
    // would send every point inside.
    // Measured against the axes' own lengths, so a small element still counts and an edge-on one
    // (its axes lying along the view) does not.
    const Matrix4x4& m = _toCanvas;
    float a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1);
    float det = a * d - b * c;
    float across = Vector3(a, c, m(2, 0)).Magnitude(), up = Vector3(b, d, m(2, 1)).Magnitude();
    // Scale cancels out of this test: at a uniform scale of 0.001 both det and the product of the
    // lengths are about 1e-6, so the point is accepted. A zero scale compares 0 with 0 and fails,
    // and the negated comparison also turns away NaN.
    if (!(std::fabs(det) > 1e-6f * across * up) || !std::isfinite(det)) return false;
    float x = canvasPoint.x - m(0, 3), y = canvasPoint.y - m(1, 3);
    // Applies the inverse of the 2x2 part after the translation is removed. With a scale of 2 and
    // an origin at (100, 50), canvas point (120, 70) gives (20, 20) and then local (10, 10).
    localPoint = {(d * x - b * y) / det, (a * y - c * x) / det};
    return std::isfinite(localPoint.x) && std::isfinite(localPoint.y);
}

Canvas* RectTransform::OwningCanvas() const {
    Canvas* canvas = _canvas.Get();
    // The counts differ once the canvas has been laid out again without reaching this element,
    // which makes the stored canvas out of date.
    return canvas && canvas->_layouts == _canvasLayout ? canvas : nullptr;
}

// Looks at the immediate parent only. If that object has no RectTransform, Recalculate treats this
// element as a root.
RectTransform* RectTransform::ParentRect() const {
    Transform* parent = transform().Parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

void RectTransform::Recalculate() {
    // Without a parent rectangle the present size is kept and just the pivot is applied anew.
    if (RectTransform* parent = ParentRect())
        ApplyLayout(parent->_rect);
    else
        ApplyRootLayout(_rect.Size());
}

// Example on one axis: a parent from -400 to 400, anchors 0 and 1, delta -20, pivot 0.5 and
// position 0 give a span of 800, a size of 780 and a pivot at 0, so the rectangle runs from -390
// to 390.
void RectTransform::ApplyLayout(const Rect& parentRect) {
    Vector2 parentMin = parentRect.Min(), parentSize = parentRect.Size();
    Vector2 anchorLow = parentMin + Vector2::Scale(parentSize, _anchorMin);
    Vector2 anchorSpan = Vector2::Scale(parentSize, _anchorMax - _anchorMin);
    Vector2 size = anchorSpan + _sizeDelta;
    Vector2 pivotPosition = anchorLow + Vector2::Scale(anchorSpan, _pivot) + _anchoredPosition;
    // A result that is not finite would be written again every layout (NaN never equals itself),
    // marking the transform changed each frame: keep the last good one.
    if (!Finite(size) || !Finite(pivotPosition)) return;
    _rect = Rect(-Vector2::Scale(_pivot, size), size);
    Transform& t = transform();
    Vector3 local = t.LocalPosition();
    // Writes the Transform only on a real change, so a repeated layout with equal results does not
    // mark it changed. Local z is not the layout's and is passed through.
    if (local.x != pivotPosition.x || local.y != pivotPosition.y)
        t.SetLocalPosition({pivotPosition.x, pivotPosition.y, local.z});
}

void RectTransform::ApplyRootLayout(const Vector2& size) {
    if (!Finite(size)) return;
    _rect = Rect(-Vector2::Scale(_pivot, size), size);
}

void RectTransform::OnAfterDeserialize() {
    // Numbers past float range arrive as infinities: such a field keeps its default.
    struct Field {
        Vector2 RectTransform::*field;
        Vector2 fallback;
    };
    // The fallbacks repeat the member initialisers in the header, so change both together.
    const Field fields[] = {{&RectTransform::_anchorMin, {0.5f, 0.5f}},
                            {&RectTransform::_anchorMax, {0.5f, 0.5f}},
                            {&RectTransform::_anchoredPosition, {}},
                            {&RectTransform::_sizeDelta, {100.0f, 100.0f}},
                            {&RectTransform::_pivot, {0.5f, 0.5f}}};
    for (const Field& f : fields)
        if (Refuse(Finite(this->*f.field), "fields")) this->*f.field = f.fallback;
    // Content gives the layout fields only; the rectangle follows from them at the first layout.
    _rect = Rect(-Vector2::Scale(_pivot, _sizeDelta), _sizeDelta);
}

} // namespace engine::ui

QUORVEL_TYPE_NAMED(engine::ui::RectTransform, "RectTransform") {
    // Only the layout inputs are registered; the rectangle and canvas state are worked out again.
    type.Base<engine::Component>()
        .Field<&engine::ui::RectTransform::_anchorMin>("_anchorMin")
        .Field<&engine::ui::RectTransform::_anchorMax>("_anchorMax")
        .Field<&engine::ui::RectTransform::_anchoredPosition>("_anchoredPosition")
        .Field<&engine::ui::RectTransform::_sizeDelta>("_sizeDelta")
        .Field<&engine::ui::RectTransform::_pivot>("_pivot");
}
