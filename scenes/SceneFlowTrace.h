// A scene-manager module that writes start-up and level steps to the log, so a run shows the
// order in which the game came up and which levels it played. Placed first under the manager,
// its start-up lines come before the other modules act on each step.
#pragma once

#include "scenes/SceneManagerModuleBase.h"

#include <string>
#include <vector>

namespace quorvel::Runtime::SceneManagement {

class SceneFlowTrace : public SceneManagerModuleBase {
public:
    void Init(SceneManager& owner) override;
    void BeforeStartScenesLoad(const std::vector<std::string>& initiallyLoadedScenesPaths) override;
    void AfterAllStartScenesLoaded() override;

protected:
    void OnDestroy() override;

private:
    void OnLevelLoaded();
    void OnLevelCompleted();
    int CompletedLevels() const;

    bool _subscribed = false;
};

} // namespace quorvel::Runtime::SceneManagement
