// The audio sources of one mixer group: free ones are reused, at most `maxSize` play at once, and
// a sound past that takes the source handed out most recently.
#pragma once

#include "audio/AudioCanceller.h"
#include "engine/core/Object.h"

#include <span>
#include <vector>

namespace engine {
class AudioMixerGroup;
class AudioSource;
class GameObject;
} // namespace engine

namespace quorvel::Runtime::Audio {

class AudioSourcePool {
public:
    static constexpr int DEFAULT_MAX_SIZE = 10;

    struct Event {
        engine::Ref<engine::AudioSource> source;
        std::vector<IAudioEventCanceller*> cancellers;
        bool ignoreFirstCancellation = false;
    };

    AudioSourcePool(engine::GameObject& parent, engine::AudioMixerGroup* group,
                    int maxSize = DEFAULT_MAX_SIZE);

    // A source for a new sound, entered as in use; valid until the pool next changes.
    Event& Get(std::span<IAudioEventCanceller* const> cancellers, bool ignoreFirstCancellation);
    // Returns an in-use entry to the free list (clearing its clip); false when it is already free.
    bool Add(const engine::AudioSource& source);
    // Stops sounds whose cancellers fired, frees finished sources; adds the cancellers that fired
    // to `fired` (each once).
    void FreeUpSources(std::vector<IAudioEventCanceller*>& fired);
    static void FreeUpPools(std::span<AudioSourcePool* const> pools,
                            std::vector<IAudioEventCanceller*>& fired);

    engine::AudioMixerGroup* MixerGroup() const { return _mixerGroup.Get(); }
    std::span<const Event> InUse() const { return _outerPool; }
    std::span<const Event> Free() const { return _innerPool; }
    int MaxSize() const { return _maxSize; }

private:
    int _maxSize;
    engine::Ref<engine::GameObject> _parent;
    engine::Ref<engine::AudioMixerGroup> _mixerGroup;
    std::vector<Event> _innerPool;
    std::vector<Event> _outerPool;
};

} // namespace quorvel::Runtime::Audio
