// One channel of the mixer (master, music, effects, UI): a volume in decibels and a parent
// group. A sound sent to a group is heard at the product of the gains from it up to the root.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"

#include <string>

namespace engine {

class AudioMixer;

class AudioMixerGroup : public Asset {
    QUORVEL_REFLECTED
public:
    // Volumes at or below this are silence: the game switches a channel off with it.
    static constexpr float MIN_VOLUME_DB = -80.0f;
    static constexpr float MAX_VOLUME_DB = 20.0f;

    AudioMixerGroup() = default;

    // The mixer whose child this group is, or null for a group on its own.
    AudioMixer* Mixer() const;
    AudioMixerGroup* ParentGroup() const { return _parent.Get(); }

    float Volume() const { return _volume; }
    // Clamped to [MIN_VOLUME_DB, MAX_VOLUME_DB]; a value that is not a finite number is logged and
    // changes nothing.
    void SetVolume(float decibels);
    // The name under which the mixer exposes this group's volume; empty when it is not exposed.
    const std::string& VolumeParameter() const { return _volumeParameter; }

    // Linear gain of this group times that of every group above it.
    float Gain() const;
    static float DecibelsToGain(float decibels);

private:
    Ref<AudioMixerGroup> _parent;
    float _volume = 0.0f;
    std::string _volumeParameter;
};

} // namespace engine
