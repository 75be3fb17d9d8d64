/*
 * Raises a button's click events: a pointer click notifies clicked() listeners before the button's
 * own onClick, Press() raises onClick alone, and both require an active, interactable button.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    _onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    clicked().Invoke(*this);
    _onClick.Invoke();
}

} // namespace engine::ui

QUORVEL_TYPE_NAMED(engine::ui::Button, "Button") {
    type.Base<engine::ui::Selectable>()
        .Field<&engine::ui::Button::_onClick>("_onClick")
        .Method<&engine::ui::Button::Press>("Press");
}
