/*
 * Starts the publisher's SDK and then passes this manager to each integration still alive, and
 * gives the integrations one shared place to log.
 */
#include "game/integrations/IntegrationManager.h"

#include "engine/core/Log.h"
#include "engine/sdk/Lumora.h"

namespace Game::Integrations {

void IntegrationManager::Log(const std::string& message) {
    engine::Log::Info(message);
}

// The SDK is started before the loop, so no integration's Init runs ahead of that call. Empty
// entries in the list are skipped.
void IntegrationManager::Awake() {
    engine::sdk::Lumora::Initialize();
    // An integration can destroy another while it starts; each is looked up afresh.
    for (size_t i = 0; i < _integrationInstances.size(); ++i)
        if (IntegrationInstance* integration = _integrationInstances[i].Get()) integration->Init(*this);
}

} // namespace Game::Integrations

namespace GI = Game::Integrations;

QUORVEL_TYPE_NAMED(GI::IntegrationInstance, "IntegrationInstance") {
    type.Base<engine::Behaviour>();
}
QUORVEL_TYPE_NAMED(GI::IntegrationManager, "IntegrationManager") {
    type.Base<engine::Behaviour>()
        .Field<&GI::IntegrationManager::_levelNumber>("_levelNumber")
        .Field<&GI::IntegrationManager::_integrationInstances>("_integrationInstances");
}
