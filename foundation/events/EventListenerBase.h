// A component whose entries join their event objects while it is enabled, in entry order.
#pragma once

#include "engine/core/Behaviour.h"
#include "foundation/events/IEventBindable.h"

#include <string_view>
#include <vector>

namespace quorvel::Runtime {

class EventListenerBase : public engine::Behaviour {
public:
    virtual std::vector<IEventBindable*> Callbacks() = 0;

    // Labels match ordinally, ignoring letter case (Latin, Greek and Cyrillic letters included).
    static bool LabelMatches(std::string_view label, std::string_view eventName);

protected:
    EventListenerBase() = default;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace quorvel::Runtime
