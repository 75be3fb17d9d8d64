// An event asset whose raising plays a sound through the audio manager (hits, coins, buttons).
#pragma once

#include "audio/AudioEventData.h"
#include "foundation/events/EventObject.h"

namespace quorvel::Runtime::Audio {

class AudioEvent final : public EventObject<AudioEventData> {
public:
    AudioEvent() = default;

    // With the event's own cancellers and no ignore flag.
    void Invoke() override;
    void Invoke(std::span<IAudioEventCanceller* const> cancellers) { Invoke(false, cancellers); }
    // Given cancellers replace the event's own when there are any.
    void Invoke(bool ignoreFirstCancellation, std::span<IAudioEventCanceller* const> cancellers);
    // Plays straight on a source, outside the manager's pools.
    void Play(engine::AudioSource& source) const { InvokeData().Play(source); }
    void SetClips(std::span<engine::AudioClip* const> clips) { MutableInvokeData().SetClips(clips); }
    AudioEventData& Data() { return MutableInvokeData(); }
};

} // namespace quorvel::Runtime::Audio
