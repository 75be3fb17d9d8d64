#include "game/characters/Feedback.h"

namespace Game::Characters {

void PlayAudio(const AudioEventRef& audio) {
    if (!audio.enabled) return;
    if (quorvel::Runtime::EventObject<>* e = audio.value.Get()) e->Invoke();
}

void PlayHaptic(const std::string& pattern) {
    if (pattern.empty()) return;
}

} // namespace Game::Characters
