/*
 * Holds the run-wide cheat switch and builds the level list that the cheat panels step through.
 * The switch starts from the build type and can be turned on later, but a development build cannot
 * turn it off.
 */
#include "game/cheats/Cheats.h"

#include "engine/core/GameObject.h"
#include "scenes/LinearResolver.h"
#include "scenes/SceneHandle.h"
#include "scenes/WorldGraphManager.h"

#include <algorithm>

namespace Game::Integrations::Cheats {

namespace {
#ifdef QUORVEL_DEV_BUILD
constexpr bool DEV_BUILD = true;
#else
constexpr bool DEV_BUILD = false;
#endif
bool allowed = DEV_BUILD;
} // namespace

bool Allowed() {
    return allowed;
}
void SetAllowed(bool on) {
    // In a development build SetAllowed(false) still leaves true; elsewhere the argument decides.
    allowed = on || DEV_BUILD;
}
bool DevelopmentBuild() {
    return DEV_BUILD;
}

bool LevelChain(quorvel::Runtime::SceneManagement::WorldGraphManager*& manager,
                std::vector<quorvel::Runtime::SceneManagement::SceneHandle*>& levels) {
    using namespace quorvel::Runtime::SceneManagement;
    // Cleared first, so a failed call leaves no levels from an earlier one.
    levels.clear();
    manager = engine::GameObject::FindObjectOfType<WorldGraphManager>(true);
    auto* resolver = manager ? dynamic_cast<LinearResolver*>(manager->Resolver()) : nullptr;
    if (!resolver) return false;
    // A graph that loops back ends the chain at the first level met again.
    for (SceneHandle* handle : resolver->CollectScenes()) {
        // Scenes A, B, C, B give the chain A, B, C; a null handle ends it the same way.
        if (!handle || std::find(levels.begin(), levels.end(), handle) != levels.end()) break;
        levels.push_back(handle);
    }
    return true;
}

} // namespace Game::Integrations::Cheats
