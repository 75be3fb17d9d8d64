/*
 * Turns decibel volumes into linear gain. Gain multiplies the converted volume of this group and
 * of each group above it, so a change to a parent is heard the next time a child's gain is asked
 * for.
 */
#include "engine/audio/AudioMixerGroup.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer* AudioMixerGroup::Mixer() const {
    return dynamic_cast<AudioMixer*>(Parent());
}

void AudioMixerGroup::SetVolume(float decibels) {
    if (!std::isfinite(decibels)) {
        Log::Error("A mixer group's volume must be a finite number of decibels.", this);
        return;
    }
    _volume = std::clamp(decibels, MIN_VOLUME_DB, MAX_VOLUME_DB);
}

float AudioMixerGroup::Gain() const {
    float gain = 1.0f;
    // The mixer refuses cycles at load, so the walk ends at the root.
    for (const AudioMixerGroup* g = this; g; g = g->ParentGroup())
        gain *= DecibelsToGain(g->_volume);
    return gain;
}

float AudioMixerGroup::DecibelsToGain(float decibels) {
    // Without this the floor would still let 10^(-80/20) = 0.0001 through.
    if (decibels <= MIN_VOLUME_DB) return 0.0f;
    // 0 dB gives 1, -20 dB gives 0.1 and 20 dB gives 10.
    return std::pow(10.0f, std::min(decibels, MAX_VOLUME_DB) / 20.0f);
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::AudioMixerGroup, "AudioMixerGroup") {
    type.Base<engine::Asset>()
        .Field<&engine::AudioMixerGroup::_parent>("_parent")
        .Field<&engine::AudioMixerGroup::_volume>("_volume")
        .Field<&engine::AudioMixerGroup::_volumeParameter>("_volumeParameter");
}
