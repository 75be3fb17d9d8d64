/*
 * Subscribes to the shared click event while enabled and raises the assigned sound event on each
 * click.
 */
#include "audio/ClickSound.h"

#include "engine/ui/Selectable.h"

namespace quorvel::Runtime::Audio {

void ClickSound::OnEnable() {
    // The callback holds a Ref instead of `this`, so it can check that the component still exists
    // before using it.
    engine::Ref<ClickSound> self(this);
    _clicks = engine::ui::Selectable::clicked().Subscribe([self](engine::ui::Selectable&) {
        if (ClickSound* s = self.Get())
            if (AudioEvent* sound = s->_sound.Get()) sound->Invoke();
    });
}

void ClickSound::OnDisable() {
    _clicks.Reset();
}

} // namespace quorvel::Runtime::Audio

QUORVEL_TYPE_NAMED(quorvel::Runtime::Audio::ClickSound, "ClickSound") {
    type.Base<engine::Behaviour>().Field<&quorvel::Runtime::Audio::ClickSound::_sound>("_sound");
}
