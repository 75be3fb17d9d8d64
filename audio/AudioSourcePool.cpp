/*
 * Moves each audio source between a free list and an in-use list, so an entry is in one of them at
 * a time. Get takes a free source, adds a new one while there is room, or takes over a busy one.
 * FreeUpPools, meant to run regularly, polls the cancellers of sounds in use, returns silent
 * sources through Add and finally restores the cancellers that fired.
 */
#include "audio/AudioSourcePool.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace quorvel::Runtime::Audio {

// The limit is at least 1, so a full pool has an entry for Get to take over. Sources are created
// only when none is free, so neither list outgrows the reserved capacity.
AudioSourcePool::AudioSourcePool(engine::GameObject& parent, engine::AudioMixerGroup* group, int maxSize)
    : _maxSize(std::max(1, maxSize)), _parent(&parent), _mixerGroup(group) {
    _innerPool.reserve(size_t(_maxSize));
    _outerPool.reserve(size_t(_maxSize));
}

AudioSourcePool::Event& AudioSourcePool::Get(std::span<IAudioEventCanceller* const> cancellers,
                                             bool ignoreFirstCancellation) {
    Event entry;
    if (!_innerPool.empty()) {
        entry = std::move(_innerPool.back());
        // With a limit of 10, ten overlapping sounds create ten sources; an eleventh takes over
        // the tenth's.
        _innerPool.pop_back();
    } else if (int(_outerPool.size()) < _maxSize) {
        auto& source = _parent->AddComponent<engine::AudioSource>();
        source.SetOutput(_mixerGroup.Get());
        entry.source = &source;
    } else {
        // Every source is busy: the newest sound gives its source up. It leaves the in-use list
        // before it joins it again, so no source is ever listed twice.
        entry = std::move(_outerPool.back());
        _outerPool.pop_back();
        if (engine::AudioSource* s = entry.source.Get()) s->Stop();
    }
    // Overwrites what the entry's previous sound left, so a taken-over source no longer answers to
    // the old cancellers.
    entry.cancellers.assign(cancellers.begin(), cancellers.end());
    entry.ignoreFirstCancellation = ignoreFirstCancellation;
    _outerPool.push_back(std::move(entry));
    return _outerPool.back();
}

bool AudioSourcePool::Add(const engine::AudioSource& source) {
    auto it = std::find_if(_outerPool.begin(), _outerPool.end(),
                           [&](const Event& e) { return e.source.Get() == &source; });
    // A source not in use, such as one already returned, is refused, which keeps it from entering
    // the free list twice.
    if (it == _outerPool.end()) return false;
    Event entry = std::move(*it);
    _outerPool.erase(it);
    if (engine::AudioSource* s = entry.source.Get()) s->SetClip(nullptr);
    entry.cancellers.clear();
    _innerPool.push_back(std::move(entry));
    return true;
}

void AudioSourcePool::FreeUpSources(std::vector<IAudioEventCanceller*>& fired) {
    // Walks backwards because erasing entry i, here or in Add, shifts only later entries, which
    // have been visited. The test comes before the decrement, so an empty list ends at once
    // without wrapping.
    for (size_t i = _outerPool.size(); i-- > 0;) {
        Event& e = _outerPool[i];
        engine::AudioSource* source = e.source.Get();
        if (!source) { // destroyed with its object: forget it
            _outerPool.erase(_outerPool.begin() + std::ptrdiff_t(i));
            continue;
        }
        // Skips the cancellers for one pass only, so one that had already fired when the sound
        // began does not stop it in that pass.
        if (e.ignoreFirstCancellation) {
            e.ignoreFirstCancellation = false;
        } else {
            for (IAudioEventCanceller* c : e.cancellers)
                if (c && c->Cancelled()) {
                    // The loop goes on after a hit, so every fired canceller of this sound is
                    // collected for Restore.
                    if (std::find(fired.begin(), fired.end(), c) == fired.end()) fired.push_back(c);
                    source->Stop();
                }
        }
        // Also catches a source stopped just above. Add erases the entry, so `e` must not be used
        // after this.
        if (!source->IsPlaying()) Add(*source);
    }
}

void AudioSourcePool::FreeUpPools(std::span<AudioSourcePool* const> pools,
                                  std::vector<IAudioEventCanceller*>& fired) {
    fired.clear();
    for (AudioSourcePool* pool : pools)
        pool->FreeUpSources(fired);
    // Restoring waits until all pools are polled. If two pools share a canceller, restoring it
    // after the first would hide the cancellation from the second.
    for (IAudioEventCanceller* c : fired)
        c->Restore();
}

} // namespace quorvel::Runtime::Audio
