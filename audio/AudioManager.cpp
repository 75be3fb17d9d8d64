/*
 * Routes raised audio events to the pool of their mixer group and keeps mixer parameters in step
 * with their switches. Initialize builds the pools, then binds Play to the events and
 * ApplyAllSettings to the switches; Destruct undoes the bindings. Between the two, Play takes a
 * source from a pool and Update hands finished or cancelled ones back.
 */
#include "audio/AudioManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace quorvel::Runtime::Audio {

AudioManager::AudioManager() = default;
AudioManager::~AudioManager() = default;

bool AudioManager::Initialize() {
    // When the base declines, nothing below runs: no pools are built and nothing is bound.
    if (!SOSingleton<AudioManager>::Initialize()) return false;
    auto& root = engine::GameObject::Create("audio");
    // The pool holders are parented under this root, so they outlive scene changes with it.
    engine::Object::DontDestroyOnLoad(&root);
    _audioSourcesParent = &root.transform();
    _audioSourcesPools.clear();
    _poolList.clear();
    for (const auto& g : _groups) {
        engine::AudioMixerGroup* group = g.Get();
        // An empty slot gets no pool.
        if (!group) continue;
        auto& holder = engine::GameObject::Create(group->Name() + "_pool");
        holder.transform().SetParent(&root.transform(), false);
        _audioSourcesPools.push_back(
            std::make_unique<AudioSourcePool>(holder, group, AudioSourcePool::DEFAULT_MAX_SIZE));
        // The raw pointer stays valid when the owning vector grows, because each pool sits in its
        // own heap allocation.
        _poolList.push_back(_audioSourcesPools.back().get());
    }
    _cancellers.clear();
    // FreeUpPools clears and refills this list on every Update; clearing keeps the capacity, so up
    // to 16 fired cancellers need no allocation.
    _cancellers.reserve(16);
    for (const auto& e : _events)
        if (AudioEvent* event = e.Get()) event->BindEvent(this, &AudioManager::Play);
    for (Settings& s : _settings)
        s.channelEnabled.BindEvent(this, &AudioManager::ApplyAllSettings);
    _bound = true;
    // Pushes the current switch values to the mixer once, without waiting for a switch to change;
    // the argument is ignored.
    ApplyAllSettings(true);
    return true;
}

bool AudioManager::Destruct() {
    if (!SOSingleton<AudioManager>::Destruct()) return false;
    // Unbinds the same object and method pairs that Initialize bound, and only if it got that far.
    if (_bound) {
        for (const auto& e : _events)
            if (AudioEvent* event = e.Get()) event->UnbindEvent(this, &AudioManager::Play);
        for (Settings& s : _settings)
            s.channelEnabled.UnbindEvent(this, &AudioManager::ApplyAllSettings);
        _bound = false;
    }
    SetInstance(nullptr);
    return true;
}

void AudioManager::Update() {
    AudioSourcePool::FreeUpPools(_poolList, _cancellers);
}

AudioSourcePool* AudioManager::PoolOf(const engine::AudioMixerGroup* group) const {
    if (!group) return nullptr;
    // Groups match by identity, not by name, and the first match wins.
    for (AudioSourcePool* pool : _poolList)
        if (pool->MixerGroup() == group) return pool;
    return nullptr;
}

void AudioManager::Play(const AudioEventData& data) {
    AudioSourcePool* pool = PoolOf(data.MixerGroup());
    if (!pool) {
        const engine::AudioMixerGroup* group = data.MixerGroup();
        throw AudioManagerError(std::string("AudioMixerGroup ") + (group ? group->Name() : "null") +
                                " not assigned in " + Name());
    }
    // The entry is a reference into the pool's in-use list, so it is used at once, before another
    // Get or Add can move it.
    AudioSourcePool::Event& entry = pool->Get(data.Cancellers(), data.ignoreFirstCancellation);
    if (engine::AudioSource* source = entry.source.Get()) data.Play(*source);
}

void AudioManager::ApplySettings(const Settings& s) {
    engine::AudioMixer* mixer = _mixer.Get();
    if (!mixer) return;
    // With the default range {-80, 0}, a switch that is on writes 0 and one that is off writes
    // -80.
    mixer->SetFloat(s.parameter, s.channelEnabled.Value() ? s.range.y : s.range.x);
}

void AudioManager::ApplyAllSettings(bool) {
    for (const Settings& s : _settings)
        ApplySettings(s);
}

} // namespace quorvel::Runtime::Audio

namespace A = quorvel::Runtime::Audio;

QUORVEL_TYPE_NAMED(A::AudioManager::Settings, "AudioManagerSettings") {
    type.Field<&A::AudioManager::Settings::channelEnabled>("channelEnabled")
        .Field<&A::AudioManager::Settings::parameter>("parameter")
        .Field<&A::AudioManager::Settings::range>("range");
}

QUORVEL_TYPE_NAMED(A::AudioManager, "AudioManager") {
    type.Base<quorvel::Runtime::SOSBase>()
        .Field<&A::AudioManager::_mixer>("_mixer")
        .Field<&A::AudioManager::_groups>("_groups")
        .Field<&A::AudioManager::_settings>("_settings")
        .Field<&A::AudioManager::_events>("_events");
}
