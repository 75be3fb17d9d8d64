// Plays every audio event it knows on pooled sources, one pool per mixer group, frees finished
// sources every frame, stops sounds whose cancellers fired, and drives exposed mixer parameters
// (music and effects volumes) from on/off switches: -80 dB off, 0 dB on by default.
#pragma once

#include "audio/AudioEvent.h"
#include "audio/AudioSourcePool.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector2.h"
#include "foundation/data/VariableRef.h"
#include "foundation/singletons/SOSingleton.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class AudioMixer;
class AudioMixerGroup;
class Transform;
} // namespace engine

namespace quorvel::Runtime::Audio {

class AudioManagerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioManager final : public SOSingleton<AudioManager> {
    QUORVEL_REFLECTED
public:
    struct Settings {
        VariableRef<bool> channelEnabled{true};
        std::string parameter = "empty";
        engine::Vector2 range{-80, 0}; // x: off, y: on
    };

    AudioManager();
    ~AudioManager() override;

    bool Initialize() override;
    void Update() override;
    bool Destruct() override;

    // Plays a payload on its group's pool; throws AudioManagerError when the group has no pool.
    void Play(const AudioEventData& data);
    void ApplySettings(const Settings& s);
    // The argument is the switch that changed; every record is applied again.
    void ApplyAllSettings(bool);

    engine::AudioMixer* Mixer() const { return _mixer.Get(); }
    // The pool of a group, or null.
    AudioSourcePool* PoolOf(const engine::AudioMixerGroup* group) const;
    engine::Transform* SourcesParent() const { return _audioSourcesParent.Get(); }

private:
    engine::Ref<engine::AudioMixer> _mixer;
    std::vector<engine::Ref<engine::AudioMixerGroup>> _groups;
    std::vector<Settings> _settings{Settings{}};
    std::vector<engine::Ref<AudioEvent>> _events;

    engine::Ref<engine::Transform> _audioSourcesParent;
    // In the order of _groups, so every run walks them alike.
    std::vector<std::unique_ptr<AudioSourcePool>> _audioSourcesPools;
    std::vector<AudioSourcePool*> _poolList;
    std::vector<IAudioEventCanceller*> _cancellers;
    bool _bound = false;
};

} // namespace quorvel::Runtime::Audio
