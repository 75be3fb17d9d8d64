/*
 * Keeps the enabled listeners in the order they were enabled; the last entry is the one in use, so
 * disabling it hands over to the one enabled before it.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

std::vector<AudioListener*>& Live() {
    static std::vector<AudioListener*> live;
    return live;
}

void Forget(AudioListener* listener) {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), listener), live.end());
}

} // namespace

AudioListener::~AudioListener() {
    Forget(this);
}

AudioListener* AudioListener::Active() {
    return Live().empty() ? nullptr : Live().back();
}

void AudioListener::OnEnable() {
    // Removing first keeps one entry per listener.
    Forget(this);
    Live().push_back(this);
}

void AudioListener::OnDisable() {
    Forget(this);
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::AudioListener, "AudioListener") {
    type.Base<engine::Behaviour>();
}
