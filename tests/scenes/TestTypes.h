// Components and assets that only the scene tests use: a module that writes down each start-up
// call it gets, a recorder for content-wired events, and a handle property of a kind of its own.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "scenes/SceneHandleProperty.h"
#include "scenes/SceneManagerModuleBase.h"

#include <string>
#include <vector>

namespace scenetest {

// Every line any probe or recorder wrote, in order; cleared by each test's fixture.
std::vector<std::string>& Journal();

class ProbeModule : public quorvel::Runtime::SceneManagement::SceneManagerModuleBase {
public:
    void Init(quorvel::Runtime::SceneManagement::SceneManager& owner) override;
    void BeforeStartScenesLoad(const std::vector<std::string>& initiallyLoadedScenesPaths) override;
    void AfterAllStartScenesLoaded() override;

private:
    QUORVEL_REFLECTED
    std::string _label;
};

class Recorder : public engine::Behaviour {
public:
    void Activated() { Journal().push_back(gameObject().Name() + " on"); }
    void Deactivated() { Journal().push_back(gameObject().Name() + " off"); }
};

class BannerProperty : public quorvel::Runtime::SceneManagement::SceneHandleProperty {};

} // namespace scenetest
