// What an audio event plays: clips (one drawn at random per play), volume and pitch ranges, the
// mixer group whose pool plays it, and the cancellers in force for the current play.
#pragma once

#include "audio/AudioCanceller.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector2.h"

#include <span>
#include <vector>

namespace engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
} // namespace engine

namespace quorvel::Runtime::Audio {

class AudioEventData {
    QUORVEL_REFLECTED
public:
    AudioEventData() = default;

    void SetCancellers(std::span<IAudioEventCanceller* const> tokens);
    std::span<IAudioEventCanceller* const> Cancellers() const { return _inForce; }
    // The event's own cancellers, as set in content.
    void UseOwnCancellers();
    bool ignoreFirstCancellation = false;

    // Sets a random clip, volume and pitch from the ranges on the source and starts it; a payload
    // without clips plays nothing.
    void Play(engine::AudioSource& source) const;
    void SetClips(std::span<engine::AudioClip* const> clips);
    bool HasClips() const;
    // A uniformly drawn clip (null without clips), volume and pitch.
    engine::AudioClip* Clip() const;
    float Volume() const;
    float Pitch() const;
    engine::Vector2 VolumeRange() const { return _volume; }
    engine::Vector2 PitchRange() const { return _pitch; }
    void SetVolumeRange(engine::Vector2 r) { _volume = r; }
    void SetPitchRange(engine::Vector2 r) { _pitch = r; }
    engine::AudioMixerGroup* MixerGroup() const;
    void SetMixerGroup(engine::AudioMixerGroup* group);

private:
    std::vector<engine::Ref<engine::AudioClip>> _clips;
    engine::Vector2 _volume{1, 1};
    engine::Vector2 _pitch{1, 1};
    engine::Ref<engine::AudioMixerGroup> _mixerGroup;
    std::vector<engine::Ref<AudioCancellerObject>> _cancellers;
    std::vector<IAudioEventCanceller*> _inForce;
};

} // namespace quorvel::Runtime::Audio
