// Fires the save system's save on a timer of scaled game time (slow motion stretches it), and when
// the application quits, loses focus or pauses, as its settings say. Made at run time by the save
// system and kept across scene loads.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "saving/SaveSystem.h"

namespace quorvel::Runtime::Saving {

class AutoSaver : public engine::Behaviour {
public:
    void Initialize(const AutosavingSettings& settings);
    void InvokeSave() { onBeforeAutoSave.Invoke(); }
    float TimePassed() const { return _timePassed; }

    engine::Event<> onBeforeAutoSave;

    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

protected:
    void Update() override;

private:
    AutosavingSettings _settings;
    float _timePassed = 0;
};

} // namespace quorvel::Runtime::Saving
