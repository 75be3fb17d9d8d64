// Base of everything a canvas draws and the pointer can hit: a colour, whether it is a raycast
// target, and the geometry it writes in its rectangle. The canvas gathers live graphics in draw
// order at each layout; a selectable tints its target graphic on top of the colour.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <cstdint>

namespace engine {
class Texture2D;
}

namespace engine::ui {

class Canvas;
class RectTransform;
struct UiMesh;
class UiMeshWriter;

class Graphic : public Behaviour {
    QUORVEL_REFLECTED
public:
    Color GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    // A run-time colour multiplied over the colour (selectable transitions); not saved.
    Color Tint() const { return _tint; }
    void SetTint(const Color& c) { _tint = c; }

    RectTransform& Rect() const;
    // The canvas that gathered this graphic at its last layout, or null (never gathered, or that
    // canvas has since been laid out without it, disabled or destroyed).
    Canvas* OwningCanvas() const;
    // Draw position within the canvas, as of the last layout.
    bool IsClipped() const { return _clipped; }
    engine::Rect ClipRect() const { return _clipRect; }

    // Whether a point in canvas space hits this graphic: inside its rectangle and its clip.
    bool HitTest(const Vector2& canvasPoint) const;
    // Appends the geometry in canvas space (colour × tint × inherited alpha) as of the last layout.
    void WriteGeometry(UiMesh& mesh) const;
    virtual const Texture2D* MainTexture() const { return nullptr; }

protected:
    Graphic() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Geometry in local space inside `rect`, before tint and alpha are applied by the writer.
    virtual void PopulateMesh(UiMeshWriter& writer, const engine::Rect& rect) const;

private:
    friend class Canvas;
    Color _color = Color::White();
    bool _raycastTarget = true;
    Color _tint = Color::White();
    Ref<Canvas> _canvas;
    uint64_t _canvasLayout = 0; // the canvas' layout count when it gathered this graphic
    bool _clipped = false;
    engine::Rect _clipRect;
};

} // namespace engine::ui
