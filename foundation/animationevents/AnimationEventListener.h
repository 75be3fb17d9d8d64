// Relays an animator's animation events to content-configured calls, keyed by identifier assets
// (a footstep, a weapon swing's hit frame). The animator calls AnimationEventInvoke on the
// components of its object by name, with the identifier's name as the event's string parameter:
//
//     clip event {"functionName": "AnimationEventInvoke", "stringParameter": "Footstep"}
//     "_events": [{"identifer": {"$asset": "ids/Footstep"}, "callback": [{"target": …, "method": …}]}]
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "foundation/assets/Identifier.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace quorvel::Runtime {

class AnimationEventListener : public engine::Behaviour {
public:
    struct AnimationEvent {
        engine::Ref<Identifier> identifer;
        engine::PersistentEvent<> callback;
    };

    // Raises the identifier's event; throws AnimationEventError for one that is not mapped.
    void AnimationEventInvoke(const Identifier& identifier);
    // The form animation events call: the identifier by name.
    void AnimationEventInvoke(const std::string& identifierName);

    // An identifier's name as designers see it.
    static std::string NameOf(const Identifier& identifier);

protected:
    // Builds the map; a second entry for an identifier throws AnimationEventError.
    void Awake() override;

private:
    QUORVEL_REFLECTED
    void InvokeByName(std::string identifierName) { AnimationEventInvoke(identifierName); }

    std::vector<AnimationEvent> _events;
    std::unordered_map<const Identifier*, const AnimationEvent*> _eventsDictionary;
};

} // namespace quorvel::Runtime
