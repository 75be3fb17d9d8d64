/*
 * Turns the interactable switch and the pointer events into one selection state and shows it as a
 * tint on the target graphic. The pointer handlers and setters here change a flag or the target,
 * then call ApplyTransition, which works the state out afresh and skips the tint when that state
 * is already shown. Update makes the same call, so a change in a canvas group above is picked up
 * too.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Selectable::SetInteractable(bool on) {
    _interactable = on;
    ApplyTransition();
}

bool Selectable::IsInteractable() const {
    const RectTransform* rect = GetComponent<RectTransform>();
    return _interactable && (!rect || rect->GroupInteractable());
}

void Selectable::SetTargetGraphic(Graphic* g) {
    if (Graphic* old = _targetGraphic.Get()) old->SetTint(Color::White());
    _targetGraphic = g;
    // Without this, an unchanged state would make ApplyTransition return early and leave the new
    // graphic untinted.
    _shown = false;
    ApplyTransition();
}

// The order of the tests is the priority: a widget held down while the pointer slides off stays
// Pressed, since OnPointerExit clears only _hovered.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pressed) return SelectionState::Pressed;
    if (_hovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Event<Selectable&>& Selectable::clicked() {
    static Event<Selectable&> event;
    return event;
}

void Selectable::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    if (_targetGraphic.Empty()) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // OnDisable whitens the graphic, so the tint must be written again even if the state has not
    // changed.
    _shown = false;
    ApplyTransition();
}

void Selectable::OnDisable() {
    _hovered = _pressed = false;
    if (Graphic* g = _targetGraphic.Get()) g->SetTint(Color::White());
}

void Selectable::Update() {
    ApplyTransition();
}

void Selectable::ApplyTransition() {
    SelectionState state = CurrentState();
    if (_shown && state == _shownState) return;
    _shown = true;
    _shownState = state;
    Graphic* target = _targetGraphic.Get();
    if (!target || _transition != Transition::ColorTint) return;
    Color c = state == SelectionState::Disabled      ? _colors.disabledColor
              : state == SelectionState::Pressed     ? _colors.pressedColor
              : state == SelectionState::Highlighted ? _colors.highlightedColor
                                                     : _colors.normalColor;
    // The multiplier scales alpha as well: at 0.5, the default disabled alpha of 0.5 becomes 0.25.
    float m = _colors.colorMultiplier;
    target->SetTint(Color(c.r * m, c.g * m, c.b * m, c.a * m));
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _hovered = true;
    ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _hovered = false;
    ApplyTransition();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) _pressed = true;
    ApplyTransition();
}

// Clears the press without asking IsInteractable, so a widget switched off while held does not
// stay pressed.
void Selectable::OnPointerUp(PointerEventData&) {
    _pressed = false;
    ApplyTransition();
}

} // namespace engine::ui

QUORVEL_ENUM(engine::ui::Transition, {{"None", 0}, {"ColorTint", 1}});

QUORVEL_TYPE_NAMED(engine::ui::ColorBlock, "ColorBlock") {
    type.Field<&engine::ui::ColorBlock::normalColor>("normalColor")
        .Field<&engine::ui::ColorBlock::highlightedColor>("highlightedColor")
        .Field<&engine::ui::ColorBlock::pressedColor>("pressedColor")
        .Field<&engine::ui::ColorBlock::disabledColor>("disabledColor")
        .Field<&engine::ui::ColorBlock::colorMultiplier>("colorMultiplier");
}

QUORVEL_TYPE_NAMED(engine::ui::Selectable, "Selectable") {
    type.Base<engine::Behaviour>()
        .Field<&engine::ui::Selectable::_interactable>("_interactable")
        .Field<&engine::ui::Selectable::_transition>("_transition")
        .Field<&engine::ui::Selectable::_colors>("_colors")
        .Field<&engine::ui::Selectable::_targetGraphic>("_targetGraphic");
}
