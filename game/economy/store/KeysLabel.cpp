/*
 * Lights as many key icons as a value asks for and, if set up so, fades the row in on each update.
 * The value comes either from the bound IntObject or straight from a caller such as
 * AddKeysButton::Init, and both go through KeysLabel::UpdateValue.
 */
#include "game/economy/store/KeysLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "ui/widgets/UITweener.h"

namespace Game::Scripts::Runtime::UI {

void Key::SetActive(bool on) {
    if (engine::ui::Image* image = _keyEnabled.Get()) image->gameObject().SetActive(on);
}

bool Key::IsActive() const {
    const engine::ui::Image* image = _keyEnabled.Get();
    return image && image->gameObject().ActiveSelf();
}

void KeysLabel::OnEnable() {
    if (auto* keys = _value.Get()) {
        if (ObserveTarget()) keys->BindEvent(this, &KeysLabel::UpdateValue);
        // Shows the present value even when the label does not observe later changes.
        UpdateValue(keys->Value());
    }
}

void KeysLabel::OnDisable() {
    if (auto* keys = _value.Get(); keys && ObserveTarget()) keys->UnbindEvent(this, &KeysLabel::UpdateValue);
}

void KeysLabel::UpdateValue(int32_t v) {
    if (_showOnlyOnUpdate) {
        auto* fadeInOut = _fadeInOutTweener.Get();
        auto* fadeIn = _fadeInTweener.Get();
        // Both tweeners are cancelled first, so a fade from the previous update can't work against
        // the new one. Only a value equal to the slot count picks _fadeInTweener: with three slots
        // 3 does, while 2 picks _fadeInOutTweener.
        if (fadeInOut) fadeInOut->Cancel();
        if (fadeIn) fadeIn->Cancel();
        auto* use = v == static_cast<int32_t>(_keys.size()) ? fadeIn : fadeInOut;
        if (use) use->FadeIn();
    }
    for (size_t i = 0; i < _keys.size(); ++i) {
        Key* key = _keys[i].Get();
        if (!key) continue;
        // With a value of 2, slots 0 and 1 are lit. A value above the slot count lights them all,
        // zero or less none.
        const bool lit = static_cast<int32_t>(i) < v;
        if (_disableKeysCompletely) key->gameObject().SetActive(lit);
        key->SetActive(lit);
    }
    // Raised last, so listeners find the icons already updated.
    InvokeValueChanged(v);
}

} // namespace Game::Scripts::Runtime::UI

namespace GUI = Game::Scripts::Runtime::UI;

QUORVEL_TYPE_NAMED(GUI::Key, "Key") {
    type.Base<engine::Behaviour>().Field<&GUI::Key::_keyEnabled>("_keyEnabled");
}
QUORVEL_TYPE_NAMED(GUI::KeysLabel, "KeysLabel") {
    GUI::KeysLabel::RegisterFields(type);
    type.Field<&GUI::KeysLabel::_value>("_value")
        .Field<&GUI::KeysLabel::_keys>("_keys")
        .Field<&GUI::KeysLabel::_disableKeysCompletely>("_disableKeysCompletely")
        .Field<&GUI::KeysLabel::_showOnlyOnUpdate>("_showOnlyOnUpdate")
        .Field<&GUI::KeysLabel::_fadeInOutTweener>("_fadeInOutTweener")
        .Field<&GUI::KeysLabel::_fadeInTweener>("_fadeInTweener");
}
