/*
 * Formats an int, float or string as text, puts the prefix and postfix around it and shows it on
 * up to two text components. Every UpdateValue overload ends in Show, which also decides whether
 * listeners hear about it. Enabling the label binds the one source chosen by _type and shows its
 * current value; disabling undoes that binding.
 */
#include "ui/widgets/ValueLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorvel::Runtime::UI {

void ValueLabel::Awake() {
    if (_text.Empty()) _text = GetComponent<engine::ui::Text>();
}

void ValueLabel::UpdateValue(int32_t value) {
    Show(std::to_string(value));
}

void ValueLabel::UpdateValue(float value) {
    char buffer[64];
    // At most 15 decimals keeps the buffer large enough: the largest float has 39 digits before
    // the point, so sign, point, decimals and terminator bring it to 57 characters.
    const int digits = std::clamp(_digitsAfterPoint, 0, 15);
    if (!std::isfinite(value)) value = 0;
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, static_cast<double>(value));
    Show(buffer);
}

void ValueLabel::UpdateValue(const std::string& value) {
    Show(value);
}

void ValueLabel::Show(const std::string& valueText) {
    std::string full = _prefix.Value() + valueText + _postfix.Value();
    if (engine::ui::Text* text = _text.Get()) text->SetText(full);
    if (engine::ui::Text* copy = _textDuplicate.Get()) copy->SetText(full);
    // The comparison uses the finished text, so with no decimals 1.2 followed by 1.3 shows "1"
    // twice and notifies once.
    if (full == _shown) return;
    _shown = std::move(full);
    // Listeners get the bare value without prefix or postfix. _shown is updated first, so a
    // listener calling Shown() reads the new text.
    InvokeValueChanged(valueText);
}

void ValueLabel::OnEnable() {
    switch (_type) {
    case ValueType::Int:
        if (auto* s = _intSource.Get()) {
            // Without observing, the label shows the value once per enable and does not follow
            // later changes.
            if (ObserveTarget()) s->BindEvent(this, &ValueLabel::UpdateInt);
            UpdateValue(s->Value());
        }
        break;
    case ValueType::Float:
        if (auto* s = _floatSource.Get()) {
            if (ObserveTarget()) s->BindEvent(this, &ValueLabel::UpdateFloat);
            UpdateValue(s->Value());
        }
        break;
    case ValueType::String:
        if (auto* s = _stringSource.Get()) {
            if (ObserveTarget()) s->BindEvent(this, &ValueLabel::UpdateString);
            UpdateValue(s->Value());
        }
        break;
    }
}

void ValueLabel::OnDisable() {
    // These conditions mirror OnEnable, so _type and the observe setting must not change while the
    // label is enabled, or the binding stays behind.
    if (!ObserveTarget()) return;
    if (auto* s = _intSource.Get(); s && _type == ValueType::Int)
        s->UnbindEvent(this, &ValueLabel::UpdateInt);
    if (auto* s = _floatSource.Get(); s && _type == ValueType::Float)
        s->UnbindEvent(this, &ValueLabel::UpdateFloat);
    if (auto* s = _stringSource.Get(); s && _type == ValueType::String)
        s->UnbindEvent(this, &ValueLabel::UpdateString);
}

} // namespace quorvel::Runtime::UI

namespace UI = quorvel::Runtime::UI;

QUORVEL_ENUM(UI::ValueType, {{"Int", 0}, {"Float", 1}, {"String", 2}});
// The separately named Update methods are registered because a pointer to the overloaded
// UpdateValue would be ambiguous here.
QUORVEL_TYPE_NAMED(UI::ValueLabel, "ValueLabel") {
    UI::ValueLabel::RegisterFields(type);
    type.Field<&UI::ValueLabel::_text>("_text")
        .Field<&UI::ValueLabel::_textDuplicate>("_textDuplicate")
        .Field<&UI::ValueLabel::_type>("_type")
        .Field<&UI::ValueLabel::_floatSource>("_floatSource")
        .Field<&UI::ValueLabel::_digitsAfterPoint>("_digitsAfterPoint")
        .Field<&UI::ValueLabel::_intSource>("_intSource")
        .Field<&UI::ValueLabel::_stringSource>("_stringSource")
        .Field<&UI::ValueLabel::_prefix>("_prefix")
        .Field<&UI::ValueLabel::_postfix>("_postfix")
        .Method<&UI::ValueLabel::UpdateInt>("UpdateInt")
        .Method<&UI::ValueLabel::UpdateFloat>("UpdateFloat")
        .Method<&UI::ValueLabel::UpdateString>("UpdateString");
}
