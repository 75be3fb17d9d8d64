/*
 * Three small components that adjust an element when it wakes, is enabled or a value changes.
 * HideIfValue compares an int with a target and hides through a CanvasGroup or by deactivating an
 * object; the int comes from a bound source or from direct calls. ShowFromLevel makes a similar
 * check once per enable, and SafeAreaFitter turns the safe area into anchors. The first two share
 * SetShown for the CanvasGroup case.
 */
#include "ui/widgets/Visibility.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

#include <charconv>

namespace quorvel::Runtime::UI {

namespace {
// The object stays active: only its alpha and interactability change.
void SetShown(engine::ui::CanvasGroup* group, bool shown) {
    if (!group) return;
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetInteractable(shown);
}
} // namespace

void HideIfValue::Awake() {
    if (_canvasGroup.Empty()) _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
}

void HideIfValue::OnValueChanged(int32_t v) {
    bool holds = false;
    switch (_operation) {
    case Operation::Higher:
        holds = v > _targetValue;
        break;
    case Operation::Lower:
        holds = v < _targetValue;
        break;
    case Operation::Equals:
        holds = v == _targetValue;
        break;
    case Operation::HigherEquals:
        holds = v >= _targetValue;
        break;
    case Operation::LowerEquals:
        holds = v <= _targetValue;
        break;
    }
    // The operation states when to hide, not when to show. With LowerEquals and a target of 0, a
    // value of 0 hides and 3 shows; _invert swaps the two.
    const bool hidden = _invert ? !holds : holds;
    if (_mode == Mode::CanvasGroup)
        SetShown(_canvasGroup.Get(), !hidden);
    else if (engine::GameObject* target = _targetObject.Get())
        target->SetActive(!hidden);
}

void HideIfValue::OnValueChangedText(const std::string& text) {
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse. "12" is used, while "12 coins", "+5", " 7" and numbers too large
    // for 32 bits leave the visibility as it is.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return;
    OnValueChanged(value);
}

void HideIfValue::OnEnable() {
    // With _value switched off, the component reacts only to direct calls of the OnValueChanged
    // methods.
    if (!_value.enabled) return;
    if (IntObject* source = _value.value.Get()) {
        source->BindEvent(this, &HideIfValue::OnValueChanged);
        // Apply the current value at once, so the element need not wait for the next change to be
        // right.
        OnValueChanged(source->Value());
    }
}

void HideIfValue::OnDisable() {
    if (!_value.enabled) return;
    if (IntObject* source = _value.value.Get()) source->UnbindEvent(this, &HideIfValue::OnValueChanged);
}

void ShowFromLevel::Awake() {
    _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
}

void ShowFromLevel::OnEnable() {
    const IntObject* level = _curentLevel.Get();
    // Without a level object the element is shown. Reaching _fromLevel exactly is enough, but a
    // level gained while this is enabled counts only at the next enable.
    SetShown(_canvasGroup.Get(), !level || level->Value() >= _fromLevel);
}

void SafeAreaFitter::Awake() {
    if (_target.Empty()) _target = GetComponent<engine::ui::RectTransform>();
    Fit();
}

void SafeAreaFitter::Fit() {
    engine::ui::RectTransform* target = _target.Get();
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    // Both sizes are divisors below, so a screen without a size leaves the anchors alone.
    if (!target || !(w > 0) || !(h > 0)) return;
    const engine::Rect area = engine::ui::SafeArea::Get();
    // Anchors are fractions of the screen. On a 1000 by 2000 screen, an area at y 100 that is 1000
    // wide and 1800 high gives (0, 0.05) to (1, 0.95). Awake fits only once, so a later change of
    // screen needs another call to Fit.
    target->SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
}

} // namespace quorvel::Runtime::UI

namespace UI = quorvel::Runtime::UI;

// The numbers repeat the enumerator values in the header; change both together.
QUORVEL_ENUM(UI::HideIfValue::Operation,
             {{"Higher", 0}, {"Lower", 1}, {"Equals", 2}, {"HigherEquals", 3}, {"LowerEquals", 4}});
QUORVEL_ENUM(UI::HideIfValue::Mode, {{"CanvasGroup", 0}, {"SetActive", 1}});
QUORVEL_TYPE_NAMED(UI::HideIfValue, "HideIfValue") {
    type.Base<engine::Behaviour>()
        .Field<&UI::HideIfValue::_operation>("_operation")
        .Field<&UI::HideIfValue::_mode>("_mode")
        .Field<&UI::HideIfValue::_targetValue>("_targetValue")
        .Field<&UI::HideIfValue::_invert>("_invert")
        .Field<&UI::HideIfValue::_canvasGroup>("_canvasGroup")
        .Field<&UI::HideIfValue::_targetObject>("_targetObject")
        .Field<&UI::HideIfValue::_value>("_value")
        .Method<&UI::HideIfValue::OnValueChanged>("OnValueChanged")
        .Method<&UI::HideIfValue::OnValueChangedText>("OnValueChangedText");
}
// _canvasGroup is not registered here because Awake always overwrites it, whereas HideIfValue
// keeps an assigned one.
QUORVEL_TYPE_NAMED(UI::ShowFromLevel, "ShowFromLevel") {
    type.Base<engine::Behaviour>()
        .Field<&UI::ShowFromLevel::_curentLevel>("_curentLevel")
        .Field<&UI::ShowFromLevel::_fromLevel>("_fromLevel");
}
// The target's key is "m_target", unlike the member's name, so renaming the member must not change
// the key.
QUORVEL_TYPE_NAMED(UI::SafeAreaFitter, "SafeAreaFitter") {
    type.Base<engine::Behaviour>()
        .Field<&UI::SafeAreaFitter::_target>("m_target")
        .Method<&UI::SafeAreaFitter::Fit>("Fit");
}
