#include "game/characters/Feedback.h"

namespace Game::Characters {

void PlayAudio(const AudioEventRef& audio) {
    if (!audio.enabled) return;
    if (quorvel::Runtime::Audio::AudioEvent* e = audio.value.Get()) e->Invoke();
}

void PlayHaptic(engine::HapticPattern pattern) {
    engine::Haptics::Play(pattern);
}

} // namespace Game::Characters
