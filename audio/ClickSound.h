// Plays one sound for every click a button or toggle takes, in whichever scene it sits, so the
// screens need no sound wiring of their own. Lives in the init scene for the whole run.
#pragma once

#include "audio/AudioEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace quorvel::Runtime::Audio {

class ClickSound final : public engine::Behaviour {
    QUORVEL_REFLECTED
public:
    AudioEvent* Sound() const { return _sound.Get(); }
    void SetSound(AudioEvent* sound) { _sound = sound; }

private:
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<AudioEvent> _sound;
    engine::Subscription _clicks;
};

} // namespace quorvel::Runtime::Audio
