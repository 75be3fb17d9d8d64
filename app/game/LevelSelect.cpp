#include "LevelSelect.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "scenes/LinearResolver.h"
#include "scenes/SceneHandle.h"
#include "scenes/WorldGraphManager.h"

using quorvel::Runtime::VariableRef;
using quorvel::Runtime::SceneManagement::SceneHandle;
using quorvel::Runtime::SceneManagement::WorldGraphManager;

bool LevelSelect::StartAt(int number, std::string& whyNot) {
    auto managers = engine::GameObject::FindObjectsOfType<WorldGraphManager>(true);
    if (managers.empty()) {
        whyNot = "the init scene has no level manager (WorldGraphManager)";
        return false;
    }
    WorldGraphManager& manager = *managers.front();
    auto* resolver = dynamic_cast<quorvel::Runtime::SceneManagement::LinearResolver*>(manager.Resolver());
    if (!resolver) {
        whyNot = "the level manager plays no world graph";
        return false;
    }
    // Walk at most `number` steps, and stop where the graph loops back to a level already met:
    // the levels are the distinct ones.
    int count = 0;
    SceneHandle* found = nullptr;
    std::vector<SceneHandle*> seen;
    for (SceneHandle* handle : resolver->CollectScenes()) {
        if (!handle || std::find(seen.begin(), seen.end(), handle) != seen.end()) break;
        seen.push_back(handle);
        if (++count == number) {
            found = handle;
            break;
        }
    }
    if (!found) {
        whyNot = "the world graph has " + std::to_string(count) + " level" + (count == 1 ? "" : "s");
        return false;
    }
    // Played as level number N: the level number (the HUD's, the offers', the bot's) is the
    // completed count plus one, and the levels after it count on from there.
    VariableRef<int32_t> completed = manager.GetReferences().completedLevelsCount;
    completed.SetValue(number - 1);
    // The level manager takes a level that is open at start as the one to play.
    manager.BeforeStartScenesLoad({found->BuildPath()});
    return true;
}
