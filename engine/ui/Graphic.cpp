/*
 * Ties a graphic to the RectTransform on its object, tests points against it and writes its
 * geometry. Both hit testing and drawing work in canvas space and use the rectangle's current
 * placement, so they follow a layout.
 */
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
    // The canvas' list skips disabled graphics until its next layout drops them.
    _canvas = nullptr;
}

Canvas* Graphic::OwningCanvas() const {
    Canvas* canvas = _canvas.Get();
    // The canvas moves its counter on at each layout and when disabled, so a graphic whose stamp
    // differs was not gathered by the latest layout and has no owner.
    return canvas && canvas->_layouts == _canvasLayout ? canvas : nullptr;
}

bool Graphic::HitTest(const Vector2& canvasPoint) const {
    // The clip rectangle is in canvas space, so it is tested before the point is made local.
    if (_clipped && !_clipRect.Contains(canvasPoint)) return false;
    const RectTransform& rect = Rect();
    Vector2 local;
    return rect.CanvasToLocalPoint(canvasPoint, local) && rect.GetRect().Contains(local);
}

void Graphic::WriteGeometry(UiMesh& mesh) const {
    const RectTransform& rect = Rect();
    float alpha = rect.GroupAlpha();
    // Group alpha scales only the tint's alpha: 0.5 under a group alpha of 0.5 gives 0.25.
    // `_color` is passed separately in PopulateMesh.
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
