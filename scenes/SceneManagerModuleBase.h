// The usual shape of a scene-manager module: a behaviour under the manager that remembers it.
#pragma once

#include "engine/core/Behaviour.h"
#include "scenes/ISceneManagerModule.h"

namespace quorvel::Runtime::SceneManagement {

class SceneManagerModuleBase : public engine::Behaviour, public ISceneManagerModule {
public:
    // Overrides call this first.
    void Init(SceneManager& owner) override;
    SceneManager* Manager() const;

protected:
    SceneManagerModuleBase() = default;

private:
    engine::Ref<SceneManager> _owner;
};

} // namespace quorvel::Runtime::SceneManagement
