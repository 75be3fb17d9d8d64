// The scene-manager module that plays levels: at start-up it picks the first level (a level
// scene already open, else the saved next level, else the graph's entry) and loads it; then it
// loads, reloads and completes levels on request, one at a time, additively next to the start
// scenes and after unloading the previous level. The current and next level GUIDs and the
// completed count live in data objects so the save system can keep them between runs.
//
// Every step is announced twice: static callbacks for code, event objects for content wiring.
// Content wiring (listeners, buttons) calls CompleteLevel and LoadNextLevel; game code does not.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "foundation/data/VariableRef.h"
#include "foundation/events/EventObject.h"
#include "scenes/LinearResolver.h"
#include "scenes/SceneHandle.h"
#include "scenes/SceneManagerModuleBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::Runtime::SceneManagement {

class WorldGraphManager : public SceneManagerModuleBase {
public:
    struct References {
        VariableRef<std::string> currentLevelGUID;
        VariableRef<std::string> nextLevelGUID;
        VariableRef<int32_t> completedLevelsCount;
        engine::Ref<EventObject<>> beforeLevelLoad;
        engine::Ref<EventObject<>> afterLevelLoad;
        engine::Ref<EventObject<>> beforeLevelRestart;
        engine::Ref<EventObject<>> beforeLevelCompletion;
        engine::Ref<EventObject<>> afterLevelCompletion;
    };

    // What completing a level records. The references come as a copy: only writes that go
    // through to data objects are kept.
    using LevelCompletion =
        std::function<void(WorldGraphResolver* resolver, SceneHandle* loadedHandle, References references)>;

    void Init(SceneManager& owner) override;
    void BeforeStartScenesLoad(const std::vector<std::string>& initiallyLoadedScenesPaths) override;
    void AfterAllStartScenesLoaded() override;

    // False (with a line in the log) while another level is loading.
    bool LoadLevel(SceneHandle* levelHandle);
    // The level after the loaded one, by its first connection; nothing when there is none.
    void LoadNextLevel();
    // Raises the reload notifications, then loads the loaded level again (even if that is refused).
    void ReloadLevel();
    // Records completion through levelCompletionAction; loads nothing.
    void CompleteLevel();

    // Completed count plus one, and the next level GUID set to the level after the completed one.
    // A level without a following connection leaves the next level GUID as it was.
    static void DefaultLevelCompletionAction(WorldGraphResolver* resolver, SceneHandle* loadedHandle,
                                             References references);

    // The level last loaded (set once its scene has loaded), and its scene: empty before the
    // first load and while the previous level is being replaced. Kept for the engine run.
    static SceneHandle* LoadedLevelHandle();
    static std::optional<engine::Scene> LoadedScene();

    bool IsLoading() const { return _loadingOperation.IsRunning(); }
    WorldGraphResolver* Resolver() const { return _resolver.get(); }
    SceneHandle* EntryLevel() const { return _entryLevel.Get(); }
    const References& GetReferences() const { return _references; }

    static inline engine::Event<> afterLevelLoad;
    static inline engine::Event<> beforeLevelLoad;
    static inline engine::Event<> beforeLevelCompletion;
    static inline engine::Event<> afterLevelCompletion;
    static inline engine::Event<> beforeLevelReload;

    LevelCompletion levelCompletionAction = &DefaultLevelCompletionAction;

private:
    QUORVEL_REFLECTED
    bool UsesGraph() const;
    engine::Routine LoadRoutine(engine::Ref<SceneHandle> levelHandle);

    References _references;
    std::unique_ptr<LinearResolver> _resolver;
    engine::Ref<SceneHandle> _entryLevel;
    engine::RoutineHandle _loadingOperation;
};

} // namespace quorvel::Runtime::SceneManagement
