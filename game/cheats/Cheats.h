// Whether this run may show the cheat menus: a development build, or the game started with --dev.
// A panel placed in a scene of a run without them removes itself before it can do anything.
#pragma once

#include <vector>

namespace quorvel::Runtime::SceneManagement {
class SceneHandle;
class WorldGraphManager;
} // namespace quorvel::Runtime::SceneManagement

namespace Game::Integrations::Cheats {

bool Allowed();
void SetAllowed(bool allowed);
// True in a development build.
bool DevelopmentBuild();

// The level manager and the distinct levels of its world graph in order; false (and nothing)
// when no level manager plays a graph.
bool LevelChain(quorvel::Runtime::SceneManagement::WorldGraphManager*& manager,
                std::vector<quorvel::Runtime::SceneManagement::SceneHandle*>& levels);

} // namespace Game::Integrations::Cheats
