// A scroll view: content larger than its viewport, moved by dragging, gliding on with inertia
// after release and held inside the viewport (clamped, or pulled back elastically). The content
// position is the content's anchored position; the normalised position is 0..1 across the room
// the content can move in (0 at the left and at the bottom).
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

class RectTransform;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect final : public Behaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
    QUORVEL_REFLECTED
public:
    ScrollRect() = default;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* r) { _content = r; }
    // The visible area; the scroll view's own rectangle when unset.
    RectTransform& Viewport() const;
    void SetViewport(RectTransform* r) { _viewport = r; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType m) { _movementType = m; }
    float Elasticity() const { return _elasticity; }
    // The numeric setters refuse values that are not finite (logged, nothing changes).
    void SetElasticity(float e);
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    // The share of the velocity kept after one second.
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float r);

    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(const Vector2& v);
    void StopMovement() { _velocity = Vector2(); }
    bool Dragging() const { return _dragging; }
    Vector2 ContentPosition() const;
    void SetContentPosition(const Vector2& p);
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(const Vector2& n);
    PersistentEvent<Vector2>& OnValueChanged() { return _onValueChanged; }
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    bool Refused(bool finite) const;
    void Awake() override;
    void OnDisable() override;
    // Inertia and the elastic pull run after the frame's drags, on real time (menus keep moving
    // in slow motion).
    void LateUpdate() override;
    // The content's rectangle in viewport space, and how far it must move to sit inside.
    Rect ContentBounds() const;
    Vector2 CalculateOffset(const Vector2& delta) const;
    void MoveContentTo(Vector2 position);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    PersistentEvent<Vector2> _onValueChanged;

    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    Vector2 _previousPosition;
    bool _hasPrevious = false;
};

} // namespace engine::ui
