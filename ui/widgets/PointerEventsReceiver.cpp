/*
 * Keeps two flags up to date from the pointer events and lets Update turn them into a per-frame
 * OnPress.
 */
#include "ui/widgets/PointerEventsReceiver.h"

namespace quorvel::Runtime::UI {

void PointerEventsReceiver::OnPointerEnter(engine::ui::PointerEventData&) {
    pointerOver = true;
}
void PointerEventsReceiver::OnPointerExit(engine::ui::PointerEventData&) {
    pointerOver = false;
}

void PointerEventsReceiver::OnPointerDown(engine::ui::PointerEventData& e) {
    OnPressDown(e);
    pointerPressing = true;
}

void PointerEventsReceiver::OnPointerUp(engine::ui::PointerEventData& e) {
    pointerPressing = false;
    OnPressUp(e);
}

// Leaving the element mid-press only pauses OnPress; coming back before the pointer is released
// resumes it.
void PointerEventsReceiver::Update() {
    if (pointerOver && pointerPressing) OnPress();
}

} // namespace quorvel::Runtime::UI

QUORVEL_TYPE_NAMED(quorvel::Runtime::UI::PointerEventsReceiver, "PointerEventsReceiver") {
    type.Base<engine::Behaviour>();
}
