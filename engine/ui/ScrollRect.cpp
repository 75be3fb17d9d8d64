/*
 * Scrolls by changing the content's anchored position, with limits measured in the viewport's
 * local space. A press stops the glide, the start of a drag records where pointer and content
 * were, and each drag event places the content relative to that record. LateUpdate measures
 * velocity during a drag and spends it after release, while also bringing content back inside the
 * view. Drags, gliding and the position setters all end in MoveContentTo, which respects the
 * enabled axes and raises the change event.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// How far an elastic content moves for a pull of `overStretching`: less and less the further out.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // A pull of 100 in a view of 300 gives about 46, and a longer pull approaches the view size
    // without passing it.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}
} // namespace

void ScrollRect::Awake() {
    // Viewport falls back to this object's own RectTransform without a null check, so one has to
    // exist.
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void ScrollRect::OnDisable() {
    _dragging = false;
    // Otherwise the first drag frame after enabling again could measure its speed from a position
    // saved before the pause.
    _hasPrevious = false;
    _velocity = Vector2();
}

RectTransform& ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return *v;
    return *GetComponent<RectTransform>();
}

Vector2 ScrollRect::ContentPosition() const {
    RectTransform* content = _content.Get();
    return content ? content->AnchoredPosition() : Vector2();
}

// Returns true when the value is refused, so callers store it only on false.
bool ScrollRect::Refused(bool finite) const {
    if (!finite) Log::Error("ScrollRect values must be finite numbers.", this);
    return !finite;
}

void ScrollRect::SetElasticity(float e) {
    if (!Refused(std::isfinite(e))) _elasticity = e;
}

void ScrollRect::SetDecelerationRate(float r) {
    if (!Refused(std::isfinite(r))) _decelerationRate = r;
}

void ScrollRect::SetVelocity(const Vector2& v) {
    if (!Refused(std::isfinite(v.x) && std::isfinite(v.y))) _velocity = v;
}

void ScrollRect::SetContentPosition(const Vector2& p) {
    if (!Refused(std::isfinite(p.x) && std::isfinite(p.y))) MoveContentTo(p);
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* content = _content.Get();
    if (!content) return {};
    Matrix4x4 toViewport =
        Viewport().transform().LocalToWorldMatrix().Inverse() * content->transform().LocalToWorldMatrix();
    Rect r = content->GetRect();
    Vector3 a = toViewport.MultiplyPoint3x4({r.XMin(), r.YMin(), 0.0f});
    Vector3 b = toViewport.MultiplyPoint3x4({r.XMax(), r.YMax(), 0.0f});
    // Sorting the two corners keeps min below max when the content is mirrored by a negative
    // scale.
    Vector2 min(std::min(a.x, b.x), std::min(a.y, b.y)), max(std::max(a.x, b.x), std::max(a.y, b.y));
    // Content smaller than the view behaves as if it filled the view around its pivot.
    Vector2 view = Viewport().GetRect().Size();
    Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = view[axis] - (max[axis] - min[axis]);
        if (excess > 0.0f) {
            // The pivot decides which side takes the spare room. Content 100 high in a view of 300
            // with pivot y 1 gains all 200 below it, so it rests at the top.
            min[axis] -= excess * pivot[axis];
            max[axis] += excess * (1.0f - pivot[axis]);
        }
    }
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted || !_content) return offset;
    Rect bounds = ContentBounds(), view = Viewport().GetRect();
    const bool enabled[2] = {_horizontal, _vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) continue;
        // Tests the bounds as if the content had already moved by delta. With a view from 0 to 300
        // and content that would span 20 to 620, the offset is -20. ContentBounds is widened to at
        // least the view's size, so a gap is corrected on one side at a time.
        float min = bounds.Min()[axis] + delta[axis], max = bounds.Max()[axis] + delta[axis];
        if (min > view.Min()[axis])
            offset[axis] = view.Min()[axis] - min;
        else if (max < view.Max()[axis])
            offset[axis] = view.Max()[axis] - max;
    }
    return offset;
}

void ScrollRect::MoveContentTo(Vector2 position) {
    RectTransform* content = _content.Get();
    if (!content) return;
    Vector2 current = content->AnchoredPosition();
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    // Stopping here when nothing changes keeps listeners from being called each frame for content
    // at rest.
    if (position.x == current.x && position.y == current.y) return;
    content->SetAnchoredPosition(position);
    _onValueChanged.Invoke(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
    Vector2 n;
    if (!_content) return n;
    Rect bounds = ContentBounds(), view = Viewport().GetRect();
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = bounds.Size()[axis] - view.Size()[axis];
        // With a view from 0 to 300 and bounds from -150 to 450, 300 units are hidden and the
        // result is 0.5. An axis with nothing hidden reports 0, which also avoids dividing by
        // zero.
        n[axis] = hidden > 0.0f ? (view.Min()[axis] - bounds.Min()[axis]) / hidden : 0.0f;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(const Vector2& n) {
    if (Refused(std::isfinite(n.x) && std::isfinite(n.y))) return;
    RectTransform* content = _content.Get();
    if (!content) return;
    Rect bounds = ContentBounds(), view = Viewport().GetRect();
    Vector2 position = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = bounds.Size()[axis] - view.Size()[axis];
        // The inverse of NormalizedPosition: 0.5 with 300 hidden units puts the lower edge 150
        // below the view's. The content then moves by the difference from its present edge, and
        // MoveContentTo drops the change on a disabled axis.
        float targetMin = view.Min()[axis] - n[axis] * std::max(hidden, 0.0f);
        position[axis] += targetMin - bounds.Min()[axis];
    }
    MoveContentTo(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    _velocity = Vector2();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !_content) return;
    _pointerStartLocal = Vector2();
    // From the press, so the content stays under the finger rather than lagging by the drag threshold.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(Viewport(), e.pressPosition, _pointerStartLocal);
    _contentStartPosition = _content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* content = _content.Get();
    if (!_dragging || !IsActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(Viewport(), e.position, local)) return;
    // Measured from the start of the drag, not added up from frame deltas, so a skipped event or
    // rounding leaves no lasting drift.
    Vector2 position = _contentStartPosition + (local - _pointerStartLocal);
    Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    // This brings the content fully back to the edge. Clamped movement stays there, while elastic
    // movement gives part of the pull back below: for an offset of -100 in a view of 300, the
    // content ends about 46 past the edge.
    position = position + offset;
    if (_movementType == MovementType::Elastic) {
        Vector2 view = Viewport().GetRect().Size();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], view[axis]);
    }
    MoveContentTo(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    float dt = Time::UnscaledDeltaTime();
    // A frame without elapsed time has no speed to measure, and dt is a divisor below.
    if (dt <= 0.0f) return;
    Vector2 offset = CalculateOffset(Vector2());
    if (!_dragging && (offset != Vector2() || _velocity != Vector2())) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (_movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = _velocity[axis];
                // The target is the nearest allowed position. The velocity passes through speed
                // from frame to frame, and the floor on the smoothing time keeps it above zero
                // when elasticity is 0 or less.
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                   std::max(_elasticity, 0.0001f), Mathf::Infinity, dt);
                _velocity[axis] = std::fabs(speed) < 1.0f ? 0.0f : speed;
            } else if (_inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate. At 0.135,
                // a velocity of 1000 falls to about 367 after half a second, whether in one step
                // or many.
                _velocity[axis] *= std::pow(_decelerationRate, dt);
                // The decay alone would never reach zero, so speeds below 1 unit per second count
                // as stopped.
                if (std::fabs(_velocity[axis]) < 1.0f) _velocity[axis] = 0.0f;
                position[axis] += _velocity[axis] * dt;
            } else {
                _velocity[axis] = 0.0f;
            }
        }
        if (_movementType == MovementType::Clamped)
            position = position + CalculateOffset(position - content->AnchoredPosition());
        MoveContentTo(position);
    }
    if (_dragging && _inertia && _hasPrevious) {
        Vector2 newVelocity = (content->AnchoredPosition() - _previousPosition) * (1.0f / dt);
        // Blending evens out jerky input: with dt at 0.02, the newest sample counts for a fifth,
        // so a single frame does not decide the glide.
        _velocity = Vector2::Lerp(_velocity, newVelocity, dt * 10.0f);
    }
    // Saved after the velocity is measured and also outside drags, so the next frame compares with
    // this frame's final position.
    _previousPosition = content->AnchoredPosition();
    _hasPrevious = true;
}

} // namespace engine::ui

// These numbers have to match the MovementType enumerators.
QUORVEL_ENUM(engine::ui::MovementType, {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});

QUORVEL_TYPE_NAMED(engine::ui::ScrollRect, "ScrollRect") {
    using S = engine::ui::ScrollRect;
    // Settings and references are registered, but velocity and drag state are not.
    type.Base<engine::Behaviour>()
        .Field<&S::_content>("_content")
        .Field<&S::_viewport>("_viewport")
        .Field<&S::_horizontal>("_horizontal")
        .Field<&S::_vertical>("_vertical")
        .Field<&S::_movementType>("_movementType")
        .Field<&S::_elasticity>("_elasticity")
        .Field<&S::_inertia>("_inertia")
        .Field<&S::_decelerationRate>("_decelerationRate")
        .Field<&S::_onValueChanged>("_onValueChanged");
}
