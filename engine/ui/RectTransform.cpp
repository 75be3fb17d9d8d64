#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine::ui {

void RectTransform::SetAnchorMin(const Vector2& v) {
    _anchorMin = v;
    Recalculate();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    _anchorMax = v;
    Recalculate();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    _anchorMin = min;
    _anchorMax = max;
    Recalculate();
}

void RectTransform::SetPivot(const Vector2& v) {
    _pivot = v;
    Recalculate();
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    _anchoredPosition = v;
    Recalculate();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    _sizeDelta = v;
    Recalculate();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RectTransform* parent = ParentRect();
    int i = static_cast<int>(axis);
    float parentSize = parent ? parent->_rect.Size()[i] : 0.0f;
    _sizeDelta[i] = size - parentSize * (_anchorMax[i] - _anchorMin[i]);
    Recalculate();
}

Vector3 RectTransform::LocalScale() const {
    return transform().LocalScale();
}

void RectTransform::SetLocalScale(const Vector3& s) {
    transform().SetLocalScale(s);
}

float RectTransform::ZRotation() const {
    return transform().LocalEulerAngles().z;
}

void RectTransform::SetZRotation(float degrees) {
    transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, degrees));
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    const Matrix4x4& m = transform().LocalToWorldMatrix();
    out[0] = m.MultiplyPoint3x4({_rect.XMin(), _rect.YMin(), 0.0f});
    out[1] = m.MultiplyPoint3x4({_rect.XMin(), _rect.YMax(), 0.0f});
    out[2] = m.MultiplyPoint3x4({_rect.XMax(), _rect.YMax(), 0.0f});
    out[3] = m.MultiplyPoint3x4({_rect.XMax(), _rect.YMin(), 0.0f});
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = transform().Parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

void RectTransform::Recalculate() {
    if (RectTransform* parent = ParentRect())
        ApplyLayout(parent->_rect);
    else
        ApplyRootLayout(_rect.Size());
}

void RectTransform::ApplyLayout(const Rect& parentRect) {
    Vector2 parentMin = parentRect.Min(), parentSize = parentRect.Size();
    Vector2 anchorLow = parentMin + Vector2::Scale(parentSize, _anchorMin);
    Vector2 anchorSpan = Vector2::Scale(parentSize, _anchorMax - _anchorMin);
    Vector2 size = anchorSpan + _sizeDelta;
    Vector2 pivotPosition = anchorLow + Vector2::Scale(anchorSpan, _pivot) + _anchoredPosition;
    _rect = Rect(-Vector2::Scale(_pivot, size), size);
    Transform& t = transform();
    Vector3 local = t.LocalPosition();
    if (local.x != pivotPosition.x || local.y != pivotPosition.y)
        t.SetLocalPosition({pivotPosition.x, pivotPosition.y, local.z});
}

void RectTransform::ApplyRootLayout(const Vector2& size) {
    _rect = Rect(-Vector2::Scale(_pivot, size), size);
}

void RectTransform::OnAfterDeserialize() {
    // Content gives the layout fields only; the rectangle follows from them at the first layout.
    _rect = Rect(-Vector2::Scale(_pivot, _sizeDelta), _sizeDelta);
}

} // namespace engine::ui

QUORVEL_TYPE_NAMED(engine::ui::RectTransform, "RectTransform") {
    type.Base<engine::Component>()
        .Field<&engine::ui::RectTransform::_anchorMin>("_anchorMin")
        .Field<&engine::ui::RectTransform::_anchorMax>("_anchorMax")
        .Field<&engine::ui::RectTransform::_anchoredPosition>("_anchoredPosition")
        .Field<&engine::ui::RectTransform::_sizeDelta>("_sizeDelta")
        .Field<&engine::ui::RectTransform::_pivot>("_pivot");
}
