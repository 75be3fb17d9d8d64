/*
 * Guards a one-time discovery event with a flag object; without that object the event is never
 * raised.
 */
#include "game/integrations/EnvironmentDiscoverer.h"

namespace Game::Integrations {

void EnvironmentDiscoverer::TryToDiscover() {
    auto* state = _discoveredState.Get();
    if (!state || state->Value()) return;
    // Set before the event goes out, so a listener that calls back in here finds the flag up and
    // stops.
    state->SetValue(true);
    quorvel::Runtime::EventObject<>::TryInvoke(_discoverEvent);
}

} // namespace Game::Integrations

namespace GI = Game::Integrations;

QUORVEL_TYPE_NAMED(GI::EnvironmentDiscoverer, "EnvironmentDiscoverer") {
    type.Base<engine::Behaviour>()
        .Field<&GI::EnvironmentDiscoverer::_discoveredState>("_discoveredState")
        .Field<&GI::EnvironmentDiscoverer::_discoverEvent>("_discoverEvent")
        .Method<&GI::EnvironmentDiscoverer::TryToDiscover>("TryToDiscover");
}
