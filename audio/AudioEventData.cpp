/*
 * Carries one raise of an audio event from the caller to a source. Both Invoke paths write the
 * cancellers and the ignore flag into the event's payload before raising it, so a handler such as
 * AudioManager::Play reads the values of this raise. The payload then sets up whichever source its
 * Play is given, drawing clip, volume and pitch afresh.
 */
#include "audio/AudioEvent.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "foundation/extensions/VectorExt.h"

namespace quorvel::Runtime::Audio {

using quorvel::Extensions::VectorExt;

void AudioEventData::SetCancellers(std::span<IAudioEventCanceller* const> tokens) {
    // Copies the pointers, not the cancellers. AudioSourcePool copies them again and polls them
    // while the sound plays, so the objects must outlive it.
    _inForce.assign(tokens.begin(), tokens.end());
}

void AudioEventData::UseOwnCancellers() {
    _inForce.clear();
    // References that resolve to null are left out of the list in force.
    for (const auto& c : _cancellers)
        if (AudioCancellerObject* object = c.Get()) _inForce.push_back(object);
}

bool AudioEventData::HasClips() const {
    for (const auto& c : _clips)
        if (!c.Empty()) return true;
    return false;
}

engine::AudioClip* AudioEventData::Clip() const {
    if (_clips.empty()) return nullptr;
    return _clips[size_t(VectorExt::GetRandom(0, int(_clips.size())))].Get();
}

float AudioEventData::Volume() const {
    return VectorExt::GetRandom(_volume);
}

float AudioEventData::Pitch() const {
    return VectorExt::GetRandom(_pitch);
}

engine::AudioMixerGroup* AudioEventData::MixerGroup() const {
    return _mixerGroup.Get();
}

void AudioEventData::SetMixerGroup(engine::AudioMixerGroup* group) {
    _mixerGroup = group;
}

void AudioEventData::SetClips(std::span<engine::AudioClip* const> clips) {
    _clips.clear();
    for (engine::AudioClip* c : clips)
        _clips.emplace_back(c);
}

void AudioEventData::Play(engine::AudioSource& source) const {
    // Returns before touching the source, which is then never started; a pooled one goes back to
    // the free list at the manager's next Update.
    if (!HasClips()) return;
    source.SetClip(Clip());
    source.SetVolume(Volume());
    source.SetPitch(Pitch());
    source.Play();
}

void AudioEvent::Invoke() {
    AudioEventData& data = MutableInvokeData();
    data.UseOwnCancellers();
    // The payload persists between raises, so a true left by an earlier Invoke has to be reset
    // here.
    data.ignoreFirstCancellation = false;
    EventObject<AudioEventData>::Invoke();
}

void AudioEvent::Invoke(bool ignoreFirstCancellation, std::span<IAudioEventCanceller* const> cancellers) {
    AudioEventData& data = MutableInvokeData();
    // An empty span selects the event's own cancellers, so passing one does not mean "no
    // cancellers".
    if (cancellers.empty())
        data.UseOwnCancellers();
    else
        data.SetCancellers(cancellers);
    data.ignoreFirstCancellation = ignoreFirstCancellation;
    EventObject<AudioEventData>::Invoke();
}

} // namespace quorvel::Runtime::Audio

namespace A = quorvel::Runtime::Audio;

QUORVEL_TYPE_NAMED(A::AudioCancellerObject, "AudioCancellerObject") {
    type.Base<engine::Asset>();
}

QUORVEL_TYPE_NAMED(A::AudioEventData, "AudioEventData") {
    // The list in force and the ignore flag are not registered, as each Invoke sets them again.
    type.Field<&A::AudioEventData::_clips>("_clips")
        .Field<&A::AudioEventData::_volume>("_volume")
        .Field<&A::AudioEventData::_pitch>("_pitch")
        .Field<&A::AudioEventData::_mixerGroup>("_mixerGroup")
        .Field<&A::AudioEventData::_cancellers>("_cancellers");
}

QUORVEL_TYPE_NAMED(A::AudioEvent, "AudioEvent") {
    A::AudioEvent::RegisterFields(type);
}
