/*
 * Applies the vibration setting to the haptics and switches off objects that make no sense without
 * vibration. Both components act when enabled, and both ask the same ApiVersion check.
 */
#include "game/characters/Vibration.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "foundation/input/ApiVersion.h"

namespace Game::Characters {

void VibrationSettingsUpdater::OnEnable() {
    quorvel::Runtime::BoolObject* state = _state.Get();
    if (!state) return;
    state->BindEvent(this, &VibrationSettingsUpdater::Apply);
    _bound = true;
    // The stored value is applied at once, so the haptics are right before the setting next
    // changes.
    Apply(state->Value());
}

void VibrationSettingsUpdater::OnDisable() {
    // Unbinds only what OnEnable bound; a state that was missing then is left alone.
    if (quorvel::Runtime::BoolObject* state = _state.Get(); state && _bound)
        state->UnbindEvent(this, &VibrationSettingsUpdater::Apply);
    _bound = false;
}

void VibrationSettingsUpdater::Apply(bool on) {
    // A setting of true still gives false where vibration is not enabled.
    engine::Haptics::SetActive(on && quorvel::Runtime::ApiVersion::VibrationEnabled());
}

void VibrationButtonDisabler::OnEnable() {
    if (!quorvel::Runtime::ApiVersion::VibrationEnabled()) gameObject().SetActive(false);
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::VibrationSettingsUpdater, "VibrationSettingsUpdater") {
    using Game::Characters::VibrationSettingsUpdater;
    type.Base<engine::Behaviour>().Field<&VibrationSettingsUpdater::_state>("_state");
}

QUORVEL_TYPE_NAMED(Game::Characters::VibrationButtonDisabler, "VibrationButtonDisabler") {
    type.Base<engine::Behaviour>();
}
