// Loads the bonus level the bonus level manager asks for through the level loader, and changes
// what completing a level records: a finished bonus level does not count as a completed level.
#pragma once

#include "engine/core/Reflection.h"
#include "scenes/SceneManagerModuleBase.h"
#include "scenes/WorldGraphManager.h"

namespace Game::Scripts::Runtime::Level {

class BonusLevelManager;

class BonusLevelSceneManagerModule : public quorvel::Runtime::SceneManagement::SceneManagerModuleBase {
public:
    static constexpr const char* MISSING_LOADER = "WorldGraphManager should be attached to SceneManager, in "
                                                  "order for BonusLevelSceneManagerModule to work.";

    void OnEnable() override;
    void OnDisable() override;

    void BeforeStartScenesLoad(const std::vector<std::string>& initiallyLoadedScenesPaths) override;
    void AfterAllStartScenesLoaded() override {}

    void LoadBonusLevel();
    // A bonus level points the next level at its successor and leaves the completed count;
    // any other level completes as usual.
    void
    CustomLevelCompletionAction(quorvel::Runtime::SceneManagement::WorldGraphResolver* resolver,
                                quorvel::Runtime::SceneManagement::SceneHandle* loadedHandle,
                                quorvel::Runtime::SceneManagement::WorldGraphManager::References references);

private:
    QUORVEL_REFLECTED
    engine::Ref<BonusLevelManager> _bonusLevelManager;
    engine::Ref<quorvel::Runtime::SceneManagement::WorldGraphManager> _worldGraphManager;
    uint64_t _loadToken = 0;
};

} // namespace Game::Scripts::Runtime::Level
