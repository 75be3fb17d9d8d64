/*
 * Holds a sound's settings and hands playback to the current AudioDevice. The setters only store
 * values. Play needs an active source, a device and a clip; the other playback calls do nothing,
 * or report false or zero, while the source holds no voice. Enabling can start playback and
 * disabling stops it, and the destructor returns a voice still held.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSource::~AudioSource() {
    if (_voice >= 0)
        if (AudioDevice* device = AudioDevice::Current()) device->Release(*this);
}

void AudioSource::SetClip(AudioClip* clip) {
    // Setting the clip already in use returns here, so it does not interrupt the sound.
    if (clip == _clip.Get()) return;
    Stop();
    _clip = clip;
}

void AudioSource::SetVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::Error("An audio source's volume must be a finite number.", this);
        return;
    }
    _volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        Log::Error("An audio source's pitch must be a finite number.", this);
        return;
    }
    _pitch = pitch;
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
    if (!std::isfinite(minDistance) || !std::isfinite(maxDistance)) {
        Log::Error("An audio source's distances must be finite numbers.", this);
        return;
    }
    _minDistance = std::max(minDistance, 0.0f);
    // The maximum is raised to the minimum if needed: 10 and 5 become 10 and 10.
    _maxDistance = std::max(maxDistance, _minDistance);
}

float AudioSource::EffectiveGain() const {
    // Checked again because _volume is also a reflected field and can be filled without going
    // through SetVolume.
    float gain = std::isfinite(_volume) ? std::clamp(_volume, 0.0f, 1.0f) : 0.0f;
    if (AudioMixerGroup* group = _output.Get()) gain *= group->Gain();
    // A group can amplify up to tenfold, so a very deep chain can overflow to infinity, and a zero
    // volume times infinity is NaN. Both become silence.
    return std::isfinite(gain) ? gain : 0.0f;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Cannot play a disabled audio source.", this);
        return;
    }
    AudioDevice* device = AudioDevice::Current();
    if (!device || !_clip) return;
    device->Play(*this);
}

void AudioSource::Stop() {
    if (AudioDevice* device = AudioDevice::Current(); device && _voice >= 0) device->Stop(*this);
}

void AudioSource::Pause() {
    if (AudioDevice* device = AudioDevice::Current(); device && _voice >= 0) device->Pause(*this);
}

void AudioSource::UnPause() {
    if (AudioDevice* device = AudioDevice::Current(); device && _voice >= 0) device->UnPause(*this);
}

bool AudioSource::IsPlaying() const {
    AudioDevice* device = AudioDevice::Current();
    return device && _voice >= 0 && device->IsPlaying(*this);
}

bool AudioSource::IsPaused() const {
    AudioDevice* device = AudioDevice::Current();
    return device && _voice >= 0 && device->IsPaused(*this);
}

float AudioSource::Time() const {
    AudioDevice* device = AudioDevice::Current();
    return device && _voice >= 0 ? device->Offset(*this) : 0.0f;
}

void AudioSource::OnEnable() {
    // Tests the clip here too, so a source without one is skipped quietly.
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::AudioSource, "AudioSource") {
    // _voice is left out: it is a slot in the device that is open now and means nothing in a saved
    // asset.
    type.Base<engine::Behaviour>()
        .Field<&engine::AudioSource::_clip>("_clip")
        .Field<&engine::AudioSource::_output>("_output")
        .Field<&engine::AudioSource::_volume>("_volume")
        .Field<&engine::AudioSource::_pitch>("_pitch")
        .Field<&engine::AudioSource::_loop>("_loop")
        .Field<&engine::AudioSource::_playOnAwake>("_playOnAwake")
        .Field<&engine::AudioSource::_spatial>("_spatial")
        .Field<&engine::AudioSource::_minDistance>("_minDistance")
        .Field<&engine::AudioSource::_maxDistance>("_maxDistance")
        .Method<&engine::AudioSource::Play>("Play")
        .Method<&engine::AudioSource::Stop>("Stop")
        .Method<&engine::AudioSource::Pause>("Pause")
        .Method<&engine::AudioSource::UnPause>("UnPause");
}
