/*
 * Plays the feedback of hits and deaths. Sound and shake are skipped when switched off or without
 * a target, while a haptic pattern goes straight to the engine.
 */
#include "game/characters/Feedback.h"

#include "cameras/CameraRig.h"

namespace Game::Characters {

void PlayAudio(const AudioEventRef& audio) {
    if (!audio.enabled) return;
    if (quorvel::Runtime::Audio::AudioEvent* e = audio.value.Get()) e->Invoke();
}

void PlayHaptic(engine::HapticPattern pattern) {
    engine::Haptics::Play(pattern);
}

void ShakeCamera(const CameraShake& shake) {
    if (!shake.enabled) return;
    if (auto* rig = quorvel::Runtime::Cameras::CameraRig::current()) rig->ShakeBy(shake.value);
}

} // namespace Game::Characters
