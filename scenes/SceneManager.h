// The program's entry point, on an object of the init scene: takes the scene-management
// settings, hooks the engine's scene notifications and runs start-up across two frames. It
// finds its modules, loads the start scenes of the init graph additively and, one frame later,
// tells the modules that all start scenes are there (the level loader then loads the first level).
//
// All scene loading of the game goes through SceneManager::Core (SceneManagerCore.h).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "scenes/ISceneManagerModule.h"
#include "scenes/SceneHandle.h"
#include "scenes/WorldGraphProjectSettings.h"

#include <string>
#include <vector>

namespace quorvel::Runtime::SceneManagement {

class SceneManager : public engine::Behaviour {
public:
    class Core;

    // Paths of the scenes open when start-up first ran in this engine run; a manager made again
    // later keeps the first capture.
    static const std::vector<std::string>& InitiallyLoadedScenesPaths();

    // Fails (MissingReferenceError) when the settings asset was not loaded before the init scene.
    WorldGraphProjectSettings& Settings() const;
    const std::vector<engine::Ref<SceneHandle>>& StartScenes() const { return _startScenes; }
    size_t ModuleCount() const { return _modules.size(); }

    template <typename T> bool TryGetModule(T*& module) const {
        for (const Module& m : _modules)
            if (m.component)
                if (T* t = dynamic_cast<T*>(m.module)) {
                    module = t;
                    return true;
                }
        module = nullptr;
        return false;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Module {
        engine::Ref<engine::Component> component; // the module reads as gone once destroyed
        ISceneManagerModule* module;
    };

    engine::Routine StartUp();
    void CollectModules(engine::GameObject& object);
    template <typename F> void ForEachModule(F&& call);

    std::vector<Module> _modules;
    std::vector<engine::Ref<SceneHandle>> _startScenes;
    engine::Ref<WorldGraphProjectSettings> _settings;
};

} // namespace quorvel::Runtime::SceneManagement
