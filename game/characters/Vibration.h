// The player's vibration switch. The updater keeps the device's haptics in step with the
// setting; the disabler hides the settings button on devices that cannot vibrate at all.
#pragma once

#include "engine/core/Behaviour.h"
#include "foundation/data/BoolObject.h"

namespace Game::Characters {

class VibrationSettingsUpdater : public engine::Behaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    void Apply(bool on);

    engine::Ref<quorvel::Runtime::BoolObject> _state;
    bool _bound = false;
};

class VibrationButtonDisabler : public engine::Behaviour {
protected:
    void OnEnable() override;

private:
    QUORVEL_REFLECTED
};

} // namespace Game::Characters
