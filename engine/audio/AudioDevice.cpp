/*
 * Plays the game's sources through OpenAL, either on a real output or on a loopback context whose
 * samples it pulls itself. Playing a source lends it a voice, uploads its clip the first time and
 * starts it; from then on the per-frame update pushes gain, pitch, looping and position, and in
 * the loopback modes mixes as much sound as the elapsed time calls for. A source refers to its
 * voice by index in `_voice`, so the voice list and those indices have to change together. One
 * device exists at a time and is reached through a global pointer, which clips use to drop their
 * buffers as they die.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

AudioDevice* g_current = nullptr;

// Silent mixing goes through a small buffer, a slice at a time.
constexpr size_t SILENT_SLICE = 1024;
// OpenAL takes only pitches above zero, so a source set to 0 or below plays at 0.01 instead of
// raising an AL error.
constexpr float MIN_PITCH = 0.01f;
constexpr float MAX_PITCH = 16.0f;

// Our world is left-handed (Z forward); OpenAL's is right-handed.
void ToAl(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    // Flipping one axis changes handedness: our forward (0, 0, 1) becomes (0, 0, -1), which is
    // OpenAL's default forward.
    out[2] = -v.z;
}

} // namespace

struct AudioDevice::Impl {
    struct Voice {
        AudioSource* source;
        ALuint name;
        // The AL buffer now attached, or 0 for none. It has to match the real attachment, because
        // Play skips binding when the two names agree.
        ALuint buffer;
        uint64_t started; // play count when it last started: lower is older
    };

    // Stays None until a context has really been created, so it tells what runs, not what was
    // asked for.
    AudioOutput output = AudioOutput::None;
    int sampleRate = 0;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    LPALDEFERUPDATESSOFT deferUpdates = nullptr;
    LPALPROCESSUPDATESSOFT processUpdates = nullptr;

    // Dense list: for each entry i, `voices[i].source->_voice == i`. Adding or removing entries
    // can move them, so a Voice pointer must not be kept across Acquire or Release.
    std::vector<Voice> voices;
    std::vector<ALuint> spare; // voices given back, kept for the next source
    // At least 1 at the start; Acquire lowers it to what the device granted once it refuses a
    // source.
    size_t maxVoices = 0;
    uint64_t plays = 0;
    // Keyed by clip address. An entry has to go before its clip does, or a new clip at the same
    // address would play the old samples.
    std::unordered_map<const AudioClip*, ALuint> buffers;
    std::vector<float> captured;
    std::vector<float> scratch;
    double clock = 0;   // seconds the frames asked for
    uint64_t mixed = 0; // sample frames mixed for them
    bool outOfVoicesSaid = false;

    Engine* engine = nullptr;
    uint64_t frameHook = 0;

    bool OpenDevice(const std::string& name) {
        device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
        if (!device) return false;
        context = alcCreateContext(device, nullptr);
        if (!context) {
            alcCloseDevice(device);
            device = nullptr;
            return false;
        }
        return true;
    }

    // The extension is looked up on a null device because no device is open yet. A failure leaves
    // `device` and `context` null, so the destructor has nothing to close twice.
    bool OpenLoopback(int rate) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !render) return false;
        device = open(nullptr);
        if (!device) return false;
        // Plain stereo, no head-related filtering or limiter, so what is mixed can be measured.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     rate,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     ALC_OUTPUT_LIMITER_SOFT,
                                     ALC_FALSE,
                                     0};
        context = alcCreateContext(device, attributes);
        if (!context) {
            alcCloseDevice(device);
            device = nullptr;
            return false;
        }
        sampleRate = rate;
        return true;
    }

    // Null when the source holds no voice (`_voice` is -1).
    Voice* Find(const AudioSource& source) {
        return source._voice >= 0 && static_cast<size_t>(source._voice) < voices.size()
                   ? &voices[source._voice]
                   : nullptr;
    }
};

AudioDevice::AudioDevice(const AudioDeviceSettings& settings) : _impl(std::make_unique<Impl>()) {
    // Throwing here skips the destructor, so the device already open keeps `g_current`.
    if (g_current) throw AudioDeviceError("An audio device is already open.");
    Impl& d = *_impl;
    d.maxVoices = static_cast<size_t>(std::max(settings.maxVoices, 1));
    AudioOutput wanted = settings.output;
    if (wanted == AudioOutput::Device) {
        if (d.OpenDevice(settings.deviceName)) {
            d.output = AudioOutput::Device;
            ALCint rate = 0;
            alcGetIntegerv(d.device, ALC_FREQUENCY, 1, &rate);
            d.sampleRate = rate;
        } else {
            Log::Warning("No sound device could be opened; audio plays on a silent device.");
            wanted = AudioOutput::Silent;
        }
    } else if (wanted == AudioOutput::Silent) {
        Log::Info("Audio plays on a silent device (headless run).");
    }
    // Tested separately from the branches above so that a real device that failed to open falls
    // through to the silent one. Rates under 8000 are raised to 8000.
    if (wanted == AudioOutput::Silent || wanted == AudioOutput::Loopback) {
        if (d.OpenLoopback(std::max(settings.sampleRate, 8000)))
            d.output = wanted;
        else
            Log::Error("The audio mixer could not start; the game runs without sound.");
    }
    if (d.context) {
        // The AL extension query and function lookups below need a current context.
        alcMakeContextCurrent(d.context);
        if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
            d.deferUpdates = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
            d.processUpdates =
                reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
        }
    }
    g_current = this;
    if (Engine::Exists()) {
        d.engine = &Engine::Current();
        // The hook captures `this`, so the destructor has to remove it while that engine is still
        // alive.
        d.frameHook = d.engine->onFrameEnd.Add([this] { Update(Time::UnscaledDeltaTime()); });
    }
}

AudioDevice::~AudioDevice() {
    Impl& d = *_impl;
    // The hook's id belongs to the engine it was added to, so it is not removed from a different
    // one that has since taken over.
    if (d.engine && Engine::Exists() && &Engine::Current() == d.engine)
        d.engine->onFrameEnd.Remove(d.frameHook);
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source. The context goes next and the device last.
    for (auto& v : d.voices) {
        v.source->_voice = -1;
        alSourceStop(v.name);
        alDeleteSources(1, &v.name);
    }
    if (!d.spare.empty()) alDeleteSources(static_cast<ALsizei>(d.spare.size()), d.spare.data());
    for (auto& [clip, buffer] : d.buffers)
        alDeleteBuffers(1, &buffer);
    if (d.context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(d.context);
    }
    if (d.device) alcCloseDevice(d.device);
    g_current = nullptr;
}

AudioDevice* AudioDevice::Current() {
    return g_current;
}

AudioOutput AudioDevice::Output() const {
    return _impl->output;
}

int AudioDevice::SampleRate() const {
    return _impl->sampleRate;
}

void AudioDevice::Update(float unscaledDelta) {
    Impl& d = *_impl;
    if (!d.context) return;
    // Holds back the changes below until processUpdates, so the mixer takes the moved sources and
    // listener together.
    if (d.deferUpdates) d.deferUpdates();
    for (auto& v : d.voices)
        Apply(*v.source);
    // With no active listener, the ear sits at the world origin facing our +Z, with +Y up.
    ALfloat position[3] = {0, 0, 0};
    ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
    if (AudioListener* listener = AudioListener::Active()) {
        Transform& t = listener->transform();
        ToAl(t.Position(), position);
        ToAl(t.Forward(), orientation);
        ToAl(t.Up(), orientation + 3);
    }
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
    if (d.processUpdates) d.processUpdates();

    // A real device pulls its own samples.
    if (d.output != AudioOutput::Silent && d.output != AudioOutput::Loopback) return;
    d.clock += std::max(unscaledDelta, 0.0f);
    // The epsilon keeps a frame time such as 1/60 s from losing a sample to rounding.
    auto due = static_cast<uint64_t>(std::floor(d.clock * d.sampleRate + 1e-4));
    // Working from running totals keeps fractions from being lost. At 22050 Hz, two frames of 0.01
    // s give totals of 220 and 441, so 220 and then 221 sample frames are mixed.
    if (due > d.mixed) {
        Render(static_cast<size_t>(due - d.mixed));
        d.mixed = due;
    }
}

// Loopback output appends to the captured samples, which grow until ClearCaptured. Silent output
// mixes and discards, which still moves sources along so that they finish on time.
void AudioDevice::Render(size_t frames) {
    Impl& d = *_impl;
    if (!d.render || frames == 0) return;
    if (d.output == AudioOutput::Loopback) {
        size_t at = d.captured.size();
        d.captured.resize(at + frames * CHANNELS);
        d.render(d.device, d.captured.data() + at, static_cast<ALCsizei>(frames));
        return;
    }
    d.scratch.resize(SILENT_SLICE * CHANNELS);
    // 2500 frames are mixed as 1024, 1024 and 452.
    for (size_t left = frames; left > 0;) {
        size_t n = std::min(left, SILENT_SLICE);
        d.render(d.device, d.scratch.data(), static_cast<ALCsizei>(n));
        left -= n;
    }
}

const std::vector<float>& AudioDevice::Captured() const {
    return _impl->captured;
}

void AudioDevice::ClearCaptured() {
    _impl->captured.clear();
}

// Gives the source a voice, trying in turn the one it has, a spare, a newly generated one and
// finally one taken from another source. Returns false only if there is nothing to take.
bool AudioDevice::Acquire(AudioSource& source) {
    Impl& d = *_impl;
    if (d.Find(source)) return true;
    ALuint name = 0;
    if (!d.spare.empty()) {
        name = d.spare.back();
        d.spare.pop_back();
    } else if (d.voices.size() < d.maxVoices) {
        // Clears any earlier error, so the check below speaks for alGenSources alone.
        alGetError();
        alGenSources(1, &name);
        if (alGetError() != AL_NO_ERROR) {
            name = 0;
            // No spare is left at this point, so the voices in use are all the device has granted.
            // Later calls go straight to taking one over.
            d.maxVoices = d.voices.size(); // what this device offers
        } else {
            // Mixer groups may lift a sound above its clip's level.
            alSourcef(name, AL_MAX_GAIN, AudioMixerGroup::DecibelsToGain(AudioMixerGroup::MAX_VOLUME_DB));
        }
    }
    if (name == 0) {
        if (d.voices.empty()) {
            if (!d.outOfVoicesSaid)
                Log::Error("The audio device has no voice left; further sounds are not heard.", &source);
            d.outOfVoicesSaid = true;
            return false;
        }
        // Release puts the victim's AL source at the back of `spare`, where the next line picks it
        // up, and sets the victim's `_voice` to -1.
        Release(*d.voices[Victim()].source);
        name = d.spare.back();
        d.spare.pop_back();
    }
    source._voice = static_cast<int>(d.voices.size());
    d.voices.push_back({&source, name, 0, 0});
    return true;
}

// Picks the voice whose loss matters least: a finished one first, the longest-started among
// several, otherwise the quietest, with the older losing a tie. With playing gains 0.8 and 0.2 the
// second goes, unless a third has finished. Paused voices count as unfinished. Needs at least one
// voice.
size_t AudioDevice::Victim() const {
    const Impl& d = *_impl;
    size_t best = 0;
    bool bestFinished = false;
    float bestGain = 0;
    for (size_t i = 0; i < d.voices.size(); ++i) {
        const Impl::Voice& v = d.voices[i];
        ALint state = AL_STOPPED;
        alGetSourcei(v.name, AL_SOURCE_STATE, &state);
        bool finished = state != AL_PLAYING && state != AL_PAUSED;
        float gain = v.source->EffectiveGain();
        bool better =
            i == 0 || (finished && !bestFinished) ||
            (finished == bestFinished &&
             (finished ? v.started < d.voices[best].started
                       : gain < bestGain || (gain == bestGain && v.started < d.voices[best].started)));
        if (better) {
            best = i;
            bestFinished = finished;
            bestGain = gain;
        }
    }
    return best;
}

// Runs before a sound starts and again on each update, so changes to the source's fields reach a
// sound already playing.
void AudioDevice::Apply(const AudioSource& source) {
    Impl::Voice* v = _impl->Find(source);
    if (!v) return;
    alSourcef(v->name, AL_GAIN, source.EffectiveGain());
    alSourcef(v->name, AL_PITCH, std::clamp(source._pitch, MIN_PITCH, MAX_PITCH));
    alSourcei(v->name, AL_LOOPING, source._loop ? AL_TRUE : AL_FALSE);
    ALfloat position[3] = {0, 0, 0};
    if (source._spatial) {
        ToAl(source.transform().Position(), position);
        alSourcei(v->name, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcef(v->name, AL_REFERENCE_DISTANCE, source._minDistance);
        alSourcef(v->name, AL_MAX_DISTANCE, source._maxDistance);
        alSourcef(v->name, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // At the listener and without distance fading: heard the same everywhere.
        alSourcei(v->name, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(v->name, AL_ROLLOFF_FACTOR, 0.0f);
    }
    alSourcefv(v->name, AL_POSITION, position);
}

// Starts the source's clip from the beginning, even if it is already playing.
void AudioDevice::Play(AudioSource& source) {
    Impl& d = *_impl;
    AudioClip* clip = source.Clip();
    if (!d.context || !clip || !Acquire(source)) return;
    // Looked up after Acquire, which may have moved the voice list.
    Impl::Voice& v = *d.Find(source);
    // OpenAL rejects a buffer change on a playing or paused source, so the stop comes before the
    // binding.
    alSourceStop(v.name);
    auto it = d.buffers.find(clip);
    if (it == d.buffers.end()) {
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const auto& samples = clip->Samples();
        // alBufferData copies the samples, and sources sharing a clip share this one upload.
        alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->Frequency());
        it = d.buffers.emplace(clip, buffer).first;
    }
    if (v.buffer != it->second) {
        alSourcei(v.name, AL_BUFFER, static_cast<ALint>(it->second));
        v.buffer = it->second;
    }
    v.started = ++d.plays;
    // An empty clip keeps its voice but does not start, so IsPlaying is false and Victim treats
    // the voice as finished.
    if (clip->SampleFrames() == 0) return;
    // Set before starting, so the first samples mixed already have the right gain and place.
    Apply(source);
    alSourcePlay(v.name);
}

void AudioDevice::Stop(AudioSource& source) {
    Release(source);
}

void AudioDevice::Pause(AudioSource& source) {
    if (Impl::Voice* v = _impl->Find(source); v && IsPlaying(source)) alSourcePause(v->name);
}

void AudioDevice::UnPause(AudioSource& source) {
    // The paused check matters: alSourcePlay would restart a playing sound and start a stopped
    // one.
    if (Impl::Voice* v = _impl->Find(source); v && IsPaused(source)) alSourcePlay(v->name);
}

bool AudioDevice::IsPlaying(const AudioSource& source) const {
    Impl::Voice* v = _impl->Find(source);
    if (!v) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(v->name, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool AudioDevice::IsPaused(const AudioSource& source) const {
    Impl::Voice* v = _impl->Find(source);
    if (!v) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(v->name, AL_SOURCE_STATE, &state);
    return state == AL_PAUSED;
}

float AudioDevice::Offset(const AudioSource& source) const {
    Impl::Voice* v = _impl->Find(source);
    if (!v) return 0.0f;
    ALfloat seconds = 0;
    alGetSourcef(v->name, AL_SEC_OFFSET, &seconds);
    return seconds;
}

// Returns the voice to `spare` and fills the gap with the last entry. Releasing A from A, B, C
// leaves C, B, with C's `_voice` now 0.
void AudioDevice::Release(AudioSource& source) {
    Impl& d = *_impl;
    Impl::Voice* v = d.Find(source);
    if (!v) return;
    alSourceStop(v->name);
    // A spare must hold no buffer: Acquire records 0 for it, and an attached buffer could not be
    // deleted.
    alSourcei(v->name, AL_BUFFER, 0);
    d.spare.push_back(v->name);
    size_t index = static_cast<size_t>(source._voice);
    d.voices[index] = d.voices.back();
    d.voices[index].source->_voice = static_cast<int>(index);
    d.voices.pop_back();
    // Has to come after the swap, which writes an index back into this same source when it was the
    // last entry.
    source._voice = -1;
}

int AudioDevice::VoicesInUse() const {
    return static_cast<int>(_impl->voices.size());
}

// Silences the voices using the clip and deletes its buffer. The sources keep their voices and can
// play another clip.
void AudioDevice::ForgetClip(const AudioClip& clip) {
    Impl& d = *_impl;
    auto it = d.buffers.find(&clip);
    if (it == d.buffers.end()) return;
    for (auto& v : d.voices)
        if (v.buffer == it->second) {
            alSourceStop(v.name);
            alSourcei(v.name, AL_BUFFER, 0);
            // OpenAL may hand out a deleted name again; a stale one here would make Play skip
            // binding the new buffer.
            v.buffer = 0;
        }
    alDeleteBuffers(1, &it->second);
    d.buffers.erase(it);
}

} // namespace engine
