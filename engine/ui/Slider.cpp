/*
 * Keeps a number within two bounds and maps it to and from a place along one axis. Setters and
 * pointer input end in Set, which clamps, stores, redraws and then tells the listeners. Drawing
 * goes through anchors: the value becomes a fraction from 0 to 1, and the fill and handle are
 * anchored at that fraction of their parents. UpdateDrag runs the same mapping backwards, from
 * pointer position to fraction to value.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace engine::ui {

namespace {
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
// The result indexes a Vector2: 0 is x, 1 is y.
int AxisOf(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
} // namespace

void Slider::Awake() {
    Selectable::Awake();
    // Numbers past float range arrive from content as infinities.
    if (!std::isfinite(_minValue)) _minValue = 0.0f;
    // Both bounds are repaired before the value, which falls back to _minValue and is then clamped
    // between them.
    if (!std::isfinite(_maxValue)) _maxValue = 1.0f;
    if (!std::isfinite(_value)) _value = _minValue;
    _value = ClampValue(_value);
    UpdateVisuals();
}

bool Slider::Refused(float v) const {
    if (std::isfinite(v)) return false;
    Log::Error("Slider values must be finite numbers.", this);
    return true;
}

void Slider::SetMinValue(float v) {
    if (Refused(v)) return;
    _minValue = v;
    // Setting the value again clamps it to the new bound and redraws it. With a value of 0.2,
    // raising the minimum to 0.5 moves the value to 0.5 and notifies listeners.
    Set(_value, true);
}

void Slider::SetMaxValue(float v) {
    if (Refused(v)) return;
    _maxValue = v;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool on) {
    _wholeNumbers = on;
    Set(_value, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    // Equal bounds leave no span to take a fraction of, so the fill is drawn empty.
    if (Mathf::Approximately(_minValue, _maxValue)) return 0.0f;
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float n) {
    if (Refused(n)) return;
    SetValue(Mathf::Lerp(_minValue, _maxValue, n));
}

void Slider::SetDirection(SliderDirection d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    _fillRect = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    _handleRect = r;
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // The bounds may come in either order: a minimum of 10 and a maximum of 0 still clamp to
    // 0..10.
    float lo = Mathf::Min(_minValue, _maxValue), hi = Mathf::Max(_minValue, _maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return _wholeNumbers ? Mathf::Round(v) : v;
}

void Slider::Set(float v, bool notify) {
    if (Refused(v)) return;
    float next = ClampValue(v);
    bool changed = next != _value;
    _value = next;
    // Redraws even when the value is unchanged, because a moved bound changes its fraction; it
    // also comes before the listeners run, so they find the slider up to date.
    UpdateVisuals();
    // Two sliders that echo each other's changes (or a listener that sets this one) would call
    // back and forth: a change made while this slider notifies is kept but not announced again.
    if (!changed || !notify || _notifying) return;
    _notifying = true;
    // A listener may destroy this slider, so the flag is reset only if the reference still holds.
    Ref<Slider> self(this);
    _onValueChanged.Invoke(_value);
    if (self) _notifying = false;
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    int axis = AxisOf(_direction);
    bool reversed = Reversed(_direction);
    if (RectTransform* fill = _fillRect.Get()) {
        // At a fraction of 0.25 the fill spans 0 to 0.25 of its parent, or 0.75 to 1 when
        // reversed; across the other axis it spans the full size.
        Vector2 min(0.0f, 0.0f), max(1.0f, 1.0f);
        if (reversed)
            min[axis] = 1.0f - n;
        else
            max[axis] = n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vector2 min(0.0f, 0.0f), max(1.0f, 1.0f);
        // Equal anchors on the axis make the handle a point there, so its anchors add no length.
        min[axis] = max[axis] = reversed ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The pointer's place along the area the fill (or handle) moves in.
    RectTransform* area = nullptr;
    // Anchors are fractions of the parent's rectangle, so the pointer is measured in that same
    // rectangle.
    if (RectTransform* handle = _handleRect.Get()) area = handle->ParentRect();
    if (!area)
        if (RectTransform* fill = _fillRect.Get()) area = fill->ParentRect();
    // Selectable::Awake adds a RectTransform if there is none, so this last choice gives an area
    // to measure in.
    if (!area) area = GetComponent<RectTransform>();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, local)) return;
    int axis = AxisOf(_direction);
    engine::Rect r = area->GetRect();
    float length = r.Size()[axis];
    if (length <= 0.0f) return;
    // In an area starting at -50 and 200 long, a pointer at 30 gives 80 / 200 = 0.4, or 0.6 when
    // reversed. Past either end the clamp holds it at 0 or 1.
    float n = Mathf::Clamp01((local[axis] - r.Min()[axis]) / length);
    SetNormalizedValue(Reversed(_direction) ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    // Checked on each drag event, since the slider may be switched off while it is held.
    if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

} // namespace engine::ui

QUORVEL_ENUM(engine::ui::SliderDirection,
             {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});

QUORVEL_TYPE_NAMED(engine::ui::Slider, "Slider") {
    type.Base<engine::ui::Selectable>()
        .Field<&engine::ui::Slider::_fillRect>("_fillRect")
        .Field<&engine::ui::Slider::_handleRect>("_handleRect")
        .Field<&engine::ui::Slider::_direction>("_direction")
        .Field<&engine::ui::Slider::_minValue>("_minValue")
        .Field<&engine::ui::Slider::_maxValue>("_maxValue")
        .Field<&engine::ui::Slider::_wholeNumbers>("_wholeNumbers")
        .Field<&engine::ui::Slider::_value>("_value")
        .Field<&engine::ui::Slider::_onValueChanged>("_onValueChanged")
        .Method<&engine::ui::Slider::SetValue>("SetValue");
}
