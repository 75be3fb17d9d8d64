// Raises its event the first time a part of the game is found (the shop, the rooms), and never
// again while its saved flag stays set.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "foundation/data/BoolObject.h"
#include "foundation/events/EventObject.h"

namespace Game::Integrations {

class EnvironmentDiscoverer : public engine::Behaviour {
public:
    void TryToDiscover();

private:
    QUORVEL_REFLECTED
    engine::Ref<quorvel::Runtime::BoolObject> _discoveredState;
    engine::Ref<quorvel::Runtime::EventObject<>> _discoverEvent;
};

} // namespace Game::Integrations
