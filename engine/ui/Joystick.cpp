/*
 * Turns pointer events into a stick direction and moves the knob to match. A press or drag goes
 * through Follow, which stores the offset in _input; PlaceKnob draws that value and Direction
 * reads it. A floating press instead moves the base and remembers its old place, which Release
 * restores. Every way of letting go ends in Release, so the held flag, the input and the base are
 * reset together.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace engine::ui {

void Joystick::Awake() {
    PlaceKnob();
}

// Content gives any numbers: keep them in range.
void Joystick::OnAfterDeserialize() {
    // Loaded values do not pass through the setters, so their limits are applied again here, with
    // the defaults replacing non-finite numbers.
    _deadZone = std::isfinite(_deadZone) ? Mathf::Clamp01(_deadZone) : 0.1f;
    _handleRange = std::isfinite(_handleRange) ? Mathf::Max(0.0f, _handleRange) : 1.0f;
}

void Joystick::OnDisable() {
    Release();
}

void Joystick::OnApplicationPause(bool paused) {
    if (paused) Release();
}

void Joystick::OnApplicationFocus(bool focused) {
    if (!focused) Release();
}

RectTransform* Joystick::Base() const {
    if (RectTransform* b = _background.Get()) return b;
    return GetComponent<RectTransform>();
}

Vector2 Joystick::Direction() const {
    // Only the reading is zeroed; the knob still shows the real offset. Outside the zone the value
    // is not rescaled, so with a zone of 0.1 it starts at 0.1, not at 0.
    if (_input.Magnitude() < _deadZone) return Vector2();
    return _input;
}

void Joystick::SetBackground(RectTransform* r) {
    // Must come before the assignment: Release puts the base back through Base(), which would
    // otherwise move the new base to the old one's rest position.
    Release();
    _background = r;
    ApplyShown();
}

void Joystick::SetHandle(RectTransform* r) {
    _handle = r;
    PlaceKnob();
    ApplyShown();
}

void Joystick::SetShown(bool shown) {
    _shown = shown;
    ApplyShown();
}

// The base carries the knob; a stick whose base is its own drag area hides just the knob.
void Joystick::ApplyShown() {
    RectTransform* own = GetComponent<RectTransform>();
    RectTransform* base = _background.Get();
    // The joystick's own object is never switched off here, since it carries this component and
    // the drag area.
    if (base && base != own) {
        base->gameObject().SetActive(_shown);
    } else if (RectTransform* knob = _handle.Get(); knob && knob != own) {
        knob->gameObject().SetActive(_shown);
    }
}

void Joystick::SetDeadZone(float share) {
    if (!std::isfinite(share)) {
        Log::Error("Joystick: the dead zone must be a finite number", this);
        return;
    }
    _deadZone = Mathf::Clamp01(share);
}

void Joystick::SetHandleRange(float share) {
    if (!std::isfinite(share)) {
        Log::Error("Joystick: the handle range must be a finite number", this);
        return;
    }
    // There is no upper limit: above 1 the knob may travel beyond the base's radius.
    _handleRange = Mathf::Max(0.0f, share);
    PlaceKnob();
}

void Joystick::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false; // the stick follows the finger from the first pixel
}

void Joystick::OnPointerDown(PointerEventData& e) {
    _held = true;
    RectTransform* base = Base();
    // A base that is the joystick's own rectangle is not moved, as that would shift the drag area;
    // such a stick acts as a fixed one.
    if (_mode == JoystickMode::Floating && base && base != GetComponent<RectTransform>()) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*base, e.position, local)) {
            // A second press before release keeps the first rest position, so the base does not
            // settle at a temporary spot.
            if (!_moved) _restPosition = base->AnchoredPosition();
            _moved = true;
            // The shift is measured in the base's own space but the anchored position is in its
            // parent's, so it is scaled: 10 units at scale 2 move the base by 20.
            Vector3 scale = base->LocalScale();
            Vector2 shift = local - base->GetRect().Center();
            base->SetAnchoredPosition(base->AnchoredPosition() +
                                      Vector2(shift.x * scale.x, shift.y * scale.y));
            _movedFrame = Time::FrameCount();
        }
        // The base now sits under the finger: the stick starts centred.
        _input = Vector2();
        PlaceKnob();
        return;
    }
    Follow(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
    // The moved base is laid out again at the next frame's start; until then its rectangle is
    // where it was.
    if (_held && !(_moved && _movedFrame == Time::FrameCount())) Follow(e.position);
}

void Joystick::OnPointerUp(PointerEventData&) {
    Release();
}

void Joystick::Release() {
    _held = false;
    _input = Vector2();
    // The position is restored only after a floating press, so a base placed by other code is left
    // alone.
    if (_moved) {
        if (RectTransform* base = Base()) base->SetAnchoredPosition(_restPosition);
        _moved = false;
    }
    PlaceKnob();
}

void Joystick::Follow(const Vector2& screenPoint) {
    RectTransform* base = Base();
    Vector2 local;
    if (!base || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*base, screenPoint, local)) return;
    const Rect r = base->GetRect();
    const float radius = Mathf::Min(r.width, r.height) * 0.5f;
    // Written as a negation so that a NaN radius is caught along with zero, before the division.
    if (!(radius > 0.0f)) {
        _input = Vector2(); // a base of no size has no direction
        PlaceKnob();
        return;
    }
    Vector2 offset = (local - r.Center()) / radius;
    // The unused axis is dropped before the length is limited; otherwise sideways drift would
    // weaken the reading. On a horizontal stick, (0.6, 2) reads 0.6.
    if (_axis == JoystickAxis::Horizontal) offset.y = 0;
    if (_axis == JoystickAxis::Vertical) offset.x = 0;
    const float length = offset.Magnitude();
    // Past the rim only the direction is kept: (3, 4) has length 5 and becomes (0.6, 0.8).
    _input = length > 1.0f ? offset / length : offset;
    PlaceKnob();
}

void Joystick::PlaceKnob() {
    RectTransform* knob = _handle.Get();
    RectTransform* base = Base();
    if (!knob || !base) return;
    const Rect r = base->GetRect();
    const float radius = Mathf::Min(r.width, r.height) * 0.5f;
    // A 200 by 160 base has radius 80; with a range of 0.5, full right puts the knob at 40.
    knob->SetAnchoredPosition(_input * (radius * _handleRange));
}

} // namespace engine::ui

QUORVEL_ENUM(engine::ui::JoystickMode, {{"Fixed", 0}, {"Floating", 1}});
QUORVEL_ENUM(engine::ui::JoystickAxis, {{"Both", 0}, {"Horizontal", 1}, {"Vertical", 2}});

// The held, shown and moved state is not registered, only the settings.
QUORVEL_TYPE_NAMED(engine::ui::Joystick, "Joystick") {
    type.Base<engine::Behaviour>()
        .Field<&engine::ui::Joystick::_background>("_background")
        .Field<&engine::ui::Joystick::_handle>("_handle")
        .Field<&engine::ui::Joystick::_mode>("_mode")
        .Field<&engine::ui::Joystick::_axis>("_axis")
        .Field<&engine::ui::Joystick::_deadZone>("_deadZone")
        .Field<&engine::ui::Joystick::_handleRange>("_handleRange")
        .Method<&engine::ui::Joystick::Release>("Release");
}
