/*
 * Keeps a graphic's colour and a toggle's state in step with data objects. Both widgets bind
 * UpdateValue to their source when enabled and unbind it when disabled, provided ObserveTarget()
 * holds, and pass each value on through InvokeValueChanged. The toggle also works the other way,
 * with UpdateSource writing the player's choice to the source.
 */
#include "ui/widgets/BoundWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace quorvel::Runtime::UI {

void ColorChanger::Awake() {
    if (_graphic.Empty()) _graphic = GetComponent<engine::ui::Graphic>();
}

void ColorChanger::UpdateValue(const engine::Color& color) {
    if (engine::ui::Graphic* g = _graphic.Get()) g->SetColor(color);
    InvokeValueChanged(color);
}

void ColorChanger::OnEnable() {
    ColorObject* source = _source.Get();
    if (!source) return;
    if (ObserveTarget()) source->BindEvent(this, &ColorChanger::UpdateValue);
    // This runs on each enable, observing or not, so a colour changed while the widget was
    // disabled is picked up.
    UpdateValue(source->Value());
}

void ColorChanger::OnDisable() {
    if (ColorObject* source = _source.Get(); source && ObserveTarget())
        source->UnbindEvent(this, &ColorChanger::UpdateValue);
}

void ToggleLabel::Awake() {
    _toggle = GetComponent<engine::ui::Toggle>();
    if (BoolObject* source = _source.Get()) UpdateValue(source->Value());
}

void ToggleLabel::UpdateValue(bool value) {
    // Setting the toggle silently matters because its change event is meant to be wired to
    // UpdateSource, which would write the value back to the source.
    if (engine::ui::Toggle* toggle = _toggle.Get()) toggle->SetIsOnWithoutNotify(value);
    Shown(value);
}

void ToggleLabel::UpdateSource(bool value) {
    if (BoolObject* source = _source.Get()) {
        // Writing the object echoes back through UpdateValue; the echo finds the value unchanged.
        source->SetValue(value);
    }
    // This also runs without a source, so the inverted object and the value's listeners still
    // follow the toggle.
    Shown(value);
}

void ToggleLabel::Shown(bool value) {
    // The inverted object shows the opposite state: true hides it and false shows it.
    if (engine::GameObject* inverted = _invertedObject.Get()) inverted->SetActive(!value);
    InvokeValueChanged(value);
}

void ToggleLabel::OnEnable() {
    if (BoolObject* source = _source.Get(); source && ObserveTarget())
        source->BindEvent(this, &ToggleLabel::UpdateValue);
}

void ToggleLabel::OnDisable() {
    if (BoolObject* source = _source.Get(); source && ObserveTarget())
        source->UnbindEvent(this, &ToggleLabel::UpdateValue);
}

} // namespace quorvel::Runtime::UI

namespace UI = quorvel::Runtime::UI;

QUORVEL_TYPE_NAMED(UI::ColorChanger, "ColorChanger") {
    UI::ColorChanger::RegisterFields(type);
    type.Field<&UI::ColorChanger::_graphic>("_graphic").Field<&UI::ColorChanger::_source>("_source");
}
QUORVEL_TYPE_NAMED(UI::ToggleLabel, "ToggleLabel") {
    UI::ToggleLabel::RegisterFields(type);
    type.Field<&UI::ToggleLabel::_source>("_source")
        .Field<&UI::ToggleLabel::_invertedObject>("_invertedObject")
        .Method<&UI::ToggleLabel::UpdateValue>("UpdateValue")
        .Method<&UI::ToggleLabel::UpdateSource>("UpdateSource");
}
