// A part of start-up that the scene manager finds under itself and calls in three passes:
// Init, BeforeStartScenesLoad (with the scenes open at start), AfterAllStartScenesLoaded.
#pragma once

#include <string>
#include <vector>

namespace quorvel::Runtime::SceneManagement {

class SceneManager;

class ISceneManagerModule {
public:
    virtual ~ISceneManagerModule() = default;
    virtual void Init(SceneManager& owner) = 0;
    virtual void BeforeStartScenesLoad(const std::vector<std::string>& initiallyLoadedScenesPaths) = 0;
    virtual void AfterAllStartScenesLoaded() = 0;
};

} // namespace quorvel::Runtime::SceneManagement
