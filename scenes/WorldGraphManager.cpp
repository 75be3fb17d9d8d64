/*
 * Turns requests to play a level into a single running LoadRoutine. Start-up runs in order: Init
 * builds the resolver, BeforeStartScenesLoad looks for a level that is already open, and
 * AfterAllStartScenesLoaded loads that one or resolves the saved GUID. Start-up, LoadNextLevel and
 * ReloadLevel all go through LoadLevel, which refuses while a routine runs. The loaded handle and
 * scene sit in s_loaded, read by the static getters, while progress goes through _references.
 */
#include "scenes/WorldGraphManager.h"

#include "engine/core/EngineLocal.h"
#include "scenes/SceneManagementError.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneManagerCore.h"

namespace quorvel::Runtime::SceneManagement {
namespace {

struct LoadedLevel {
    engine::Ref<SceneHandle> handle;
    std::optional<engine::Scene> scene;
};

engine::EngineLocal<LoadedLevel> s_loaded;

} // namespace

SceneHandle* WorldGraphManager::LoadedLevelHandle() {
    return s_loaded->handle.Get();
}

std::optional<engine::Scene> WorldGraphManager::LoadedScene() {
    return s_loaded->scene;
}

bool WorldGraphManager::UsesGraph() const {
    SceneManager* owner = Manager();
    return owner && owner->Settings().UseGraph();
}

void WorldGraphManager::Init(SceneManager& owner) {
    SceneManagerModuleBase::Init(owner);
    // Without a graph the resolver stays null, so code that does not ask UsesGraph() first has to
    // check _resolver itself.
    if (!UsesGraph()) return;
    WorldGraphObject* graph = owner.Settings().CurrentGraph();
    if (!graph) throw SceneManagementError("Assign current graph in project settings.");
    _resolver = std::make_unique<LinearResolver>(*graph);
}

void WorldGraphManager::BeforeStartScenesLoad(const std::vector<std::string>& initiallyLoadedScenesPaths) {
    if (!UsesGraph()) return;
    for (const std::string& path : initiallyLoadedScenesPaths) {
        SceneHandle* handle = nullptr;
        bool found = _resolver->TryGetHandleFromScenePath(path, handle);
        // Assigned on a miss too, which stores null. With paths Init, Level3, Level5, where Init
        // is not in the graph, the entry level becomes null, then Level3, and the break keeps
        // Level5 from replacing it.
        _entryLevel = handle;
        if (found) break;
    }
}

void WorldGraphManager::AfterAllStartScenesLoaded() {
    if (!UsesGraph()) return;
    if (!_entryLevel) {
        // ResolveGUID already falls back to the graph's entry point for an unknown GUID, so a
        // failed result means that the entry point did not resolve either.
        WorldGraphResolver::ResolveResult r = _resolver->ResolveGUID(_references.nextLevelGUID.Value());
        if (!r) return;
        _entryLevel = r.connectedHandle;
    }
    LoadLevel(_entryLevel.Get());
}

bool WorldGraphManager::LoadLevel(SceneHandle* levelHandle) {
    if (!levelHandle) return false;
    if (_loadingOperation.IsRunning()) {
        SceneManager::Core::Log("Level " + levelHandle->BuildPath() +
                                    " cannot be loaded, due to another loading operation",
                                LogType::Regural);
        return false;
    }
    _loadingOperation = StartRoutine(LoadRoutine(levelHandle));
    return true;
}

// The handle is taken as a Ref by value because the routine outlives the call to LoadLevel: the
// coroutine keeps its own copy across each wait.
engine::Routine WorldGraphManager::LoadRoutine(engine::Ref<SceneHandle> levelHandle) {
    beforeLevelLoad.Invoke();
    EventObject<>::TryInvoke(_references.beforeLevelLoad);

    LoadedLevel& loaded = s_loaded.Get();
    if (loaded.scene) {
        co_await SceneManager::Core::UnloadSceneAsync(*loaded.scene);
        loaded.scene.reset();
    }

    // Read only after the unload wait, since the handle may have gone away meanwhile. In that case
    // any old level is already unloaded and nothing replaces it.
    SceneHandle* handle = levelHandle.Get();
    if (!handle) {
        _loadingOperation = engine::RoutineHandle();
        co_return;
    }
    // From here on a restart of the game resumes at this level.
    std::string guid = handle->GetGUID();
    // Both are written before the load starts. For levels A then B, loading A stores A in both;
    // completing A by default moves only nextLevelGUID to B, which is what the next start-up
    // resolves.
    _references.currentLevelGUID.SetValue(guid);
    _references.nextLevelGUID.SetValue(guid);

    engine::Ref<WorldGraphManager> self(this);
    co_await SceneManager::Core::LoadSceneAsync(
        *handle, engine::LoadSceneMode::Additive,
        [self, levelHandle](engine::Scene scene, engine::LoadSceneMode) {
            // s_loaded is filled before the active scene changes and before the notifications, so
            // listeners already see the new level through LoadedLevelHandle() and LoadedScene().
            LoadedLevel& level = s_loaded.Get();
            level.handle = levelHandle;
            level.scene = scene;
            SceneManager::Core::SetActiveScene(scene, levelHandle.Get());
            if (WorldGraphManager* manager = self.Get())
                EventObject<>::TryInvoke(manager->_references.afterLevelLoad);
            afterLevelLoad.Invoke();
        });
    _loadingOperation = engine::RoutineHandle();
}

void WorldGraphManager::LoadNextLevel() {
    if (!_resolver) return;
    WorldGraphResolver::ResolveResult r = _resolver->Resolve(LoadedLevelHandle());
    if (r) LoadLevel(r.connectedHandle.Get());
}

void WorldGraphManager::ReloadLevel() {
    SceneHandle* loaded = LoadedLevelHandle();
    if (!loaded) return;
    beforeLevelReload.Invoke();
    EventObject<>::TryInvoke(_references.beforeLevelRestart);
    LoadLevel(loaded);
}

void WorldGraphManager::CompleteLevel() {
    beforeLevelCompletion.Invoke();
    EventObject<>::TryInvoke(_references.beforeLevelCompletion);
    // An empty action skips the recording but not the notifications around it. The loaded handle
    // still names the completed level here, so the action can resolve what follows it.
    if (levelCompletionAction) levelCompletionAction(_resolver.get(), LoadedLevelHandle(), _references);
    afterLevelCompletion.Invoke();
    EventObject<>::TryInvoke(_references.afterLevelCompletion);
}

void WorldGraphManager::DefaultLevelCompletionAction(WorldGraphResolver* resolver, SceneHandle* loadedHandle,
                                                     References references) {
    // A count of 4 becomes 5. This does not depend on the resolver, so a last level or a missing
    // graph still counts.
    references.completedLevelsCount.SetValue(references.completedLevelsCount.Value() + 1);
    WorldGraphResolver::ResolveResult next =
        resolver ? resolver->Resolve(loadedHandle) : WorldGraphResolver::ResolveResult::Fail();
    // A level with no following connection has no next level to record: keep the saved one.
    if (next && next.connectedHandle) references.nextLevelGUID.SetValue(next.connectedHandle->GetGUID());
}

} // namespace quorvel::Runtime::SceneManagement

namespace SM = quorvel::Runtime::SceneManagement;
using Refs = SM::WorldGraphManager::References;

QUORVEL_TYPE_NAMED(Refs, "WorldGraphManager.References") {
    type.Field<&Refs::currentLevelGUID>("currentLevelGUID")
        .Field<&Refs::nextLevelGUID>("nextLevelGUID")
        .Field<&Refs::completedLevelsCount>("completedLevelsCount")
        .Field<&Refs::beforeLevelLoad>("beforeLevelLoad")
        .Field<&Refs::afterLevelLoad>("afterLevelLoad")
        .Field<&Refs::beforeLevelRestart>("beforeLevelRestart")
        .Field<&Refs::beforeLevelCompletion>("beforeLevelCompletion")
        .Field<&Refs::afterLevelCompletion>("afterLevelCompletion");
}
QUORVEL_TYPE_NAMED(SM::WorldGraphManager, "WorldGraphManager") {
    type.Base<SM::SceneManagerModuleBase>()
        .Field<&SM::WorldGraphManager::_references>("_references")
        .Method<&SM::WorldGraphManager::CompleteLevel>("CompleteLevel")
        .Method<&SM::WorldGraphManager::LoadNextLevel>("LoadNextLevel")
        .Method<&SM::WorldGraphManager::ReloadLevel>("ReloadLevel");
}
