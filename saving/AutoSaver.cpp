#include "saving/AutoSaver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace quorvel::Runtime::Saving {

void AutoSaver::Initialize(const AutosavingSettings& settings) {
    _settings = settings;
    engine::Object::DontDestroyOnLoad(&gameObject());
}

void AutoSaver::Update() {
    if (!_settings.autosaveInterval.enabled) return;
    _timePassed += engine::Time::DeltaTime();
    if (_timePassed >= _settings.autosaveInterval.value) {
        _timePassed = 0; // the remainder is dropped
        InvokeSave();
    }
}

// The desktop build never runs inside an editor, so losing focus always counts.
void AutoSaver::OnApplicationFocus(bool focused) {
    if (!focused && _settings.onApplicationLooseFocus) InvokeSave();
}

void AutoSaver::OnApplicationPause(bool paused) {
    if (paused && _settings.onApplicationPause) InvokeSave();
}

void AutoSaver::OnApplicationQuit() {
    if (_settings.onApplicationQuit) InvokeSave();
}

} // namespace quorvel::Runtime::Saving
