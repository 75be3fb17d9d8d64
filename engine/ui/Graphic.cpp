#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace engine::ui {

RectTransform& Graphic::Rect() const {
    return *GetComponent<RectTransform>();
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
    Rect()._graphic = this;
}

void Graphic::OnDisable() {
    if (RectTransform* rect = GetComponent<RectTransform>(); rect && rect->_graphic == this)
        rect->_graphic = nullptr;
    if (_canvas) _canvas->Forget(this);
    _canvas = nullptr;
}

bool Graphic::HitTest(const Vector2& canvasPoint) const {
    if (_clipped && !_clipRect.Contains(canvasPoint)) return false;
    const RectTransform& rect = Rect();
    Vector3 local = rect.LocalToCanvas().Inverse().MultiplyPoint3x4({canvasPoint.x, canvasPoint.y, 0.0f});
    return rect.GetRect().Contains({local.x, local.y});
}

void Graphic::WriteGeometry(UiMesh& mesh) const {
    const RectTransform& rect = Rect();
    float alpha = rect.GroupAlpha();
    Color tint(_tint.r, _tint.g, _tint.b, _tint.a * alpha);
    UiMeshWriter writer(mesh, rect.LocalToCanvas(), tint);
    PopulateMesh(writer, rect.GetRect());
}

void Graphic::PopulateMesh(UiMeshWriter& writer, const engine::Rect& rect) const {
    writer.AddRect(rect, engine::Rect(0, 0, 1, 1), _color);
}

} // namespace engine::ui

QUORVEL_TYPE_NAMED(engine::ui::Graphic, "Graphic") {
    type.Base<engine::Behaviour>()
        .Field<&engine::ui::Graphic::_color>("_color")
        .Field<&engine::ui::Graphic::_raycastTarget>("_raycastTarget");
}
