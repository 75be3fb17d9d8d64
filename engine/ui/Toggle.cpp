#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine::ui {

void Toggle::Awake() {
    Selectable::Awake();
    ShowValue();
}

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    // As with sliders: a change made by one of its own listeners (two toggles that echo each
    // other) is kept but not announced again, so the echo cannot go round for ever.
    if (_notifying) return;
    _notifying = true;
    Ref<Toggle> self(this);
    _onValueChanged.Invoke(_isOn);
    if (self) _notifying = false;
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowValue();
}

void Toggle::SetCheckGraphic(Graphic* g) {
    _graphic = g;
    ShowValue();
}

void Toggle::ShowValue() {
    if (Graphic* g = _graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    clicked().Invoke(*this);
    SetIsOn(!_isOn);
}

} // namespace engine::ui

QUORVEL_TYPE_NAMED(engine::ui::Toggle, "Toggle") {
    type.Base<engine::ui::Selectable>()
        .Field<&engine::ui::Toggle::_isOn>("_isOn")
        .Field<&engine::ui::Toggle::_graphic>("_graphic")
        .Field<&engine::ui::Toggle::_onValueChanged>("_onValueChanged")
        .Method<&engine::ui::Toggle::SetIsOn>("SetIsOn");
}
