// A one-frame stop signal for sounds: Cancel() stops, on the next frame, every playing sound that
// lists it, after which the audio manager restores it. AudioCanceller is for code; the
// AudioCancellerObject asset is for content wiring.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"

namespace quorvel::Runtime::Audio {

class IAudioEventCanceller {
public:
    virtual ~IAudioEventCanceller() = default;
    virtual bool Cancelled() const = 0;
    virtual void Cancel() = 0;
    virtual void Restore() = 0;
};

// The flag both kinds hold.
class CancelFlag : public IAudioEventCanceller {
public:
    bool Cancelled() const override { return _cancelled; }
    void Cancel() override { _cancelled = true; }
    void Restore() override { _cancelled = false; }

private:
    bool _cancelled = false;
};

// Must outlive the sounds it was handed to.
class AudioCanceller final : public CancelFlag {};

class AudioCancellerObject final : public engine::Asset, public CancelFlag {};

} // namespace quorvel::Runtime::Audio
