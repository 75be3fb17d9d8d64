/*
 * Logs the start-up passes and the level events, each with the frame number. The scene manager
 * drives the three start-up methods, while level lines come from static events of
 * WorldGraphManager that Init subscribes to and OnDestroy leaves. The completed-level count is
 * looked up through the manager each time it is logged.
 */
#include "scenes/SceneFlowTrace.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "scenes/SceneManager.h"
#include "scenes/WorldGraphManager.h"

namespace quorvel::Runtime::SceneManagement {
namespace {

std::string FrameText() {
    return " (frame " + std::to_string(engine::Time::FrameCount()) + ")";
}

std::string LevelText(const SceneHandle* level) {
    return level ? level->BuildPath() + " [" + level->GetGUID() + "]" : std::string("none");
}

} // namespace

void SceneFlowTrace::Init(SceneManager& owner) {
    // The base stores the owner; without this call Manager() would have none, and the start scenes
    // and the level count could not be read.
    SceneManagerModuleBase::Init(owner);
    // The manager collects its modules before the first Init call, so this is the full count even
    // when this module is initialised first.
    engine::Log::Info("Start-up: scene manager modules initialised (" + std::to_string(owner.ModuleCount()) +
                      " modules)" + FrameText());
    // A second Init must not add the handlers again, or each level step would be logged twice.
    if (!_subscribed) {
        WorldGraphManager::afterLevelLoad.Add(this, &SceneFlowTrace::OnLevelLoaded);
        WorldGraphManager::afterLevelCompletion.Add(this, &SceneFlowTrace::OnLevelCompleted);
        _subscribed = true;
    }
}

void SceneFlowTrace::BeforeStartScenesLoad(const std::vector<std::string>& initiallyLoadedScenesPaths) {
    std::string open;
    for (const std::string& path : initiallyLoadedScenesPaths)
        open += (open.empty() ? "" : ", ") + path;
    // StartUp fills StartScenes() before this pass. Two scenes give "a, b" and no scenes give
    // "none"; an empty handle is skipped here, though loading it later throws.
    std::string start;
    if (SceneManager* manager = Manager())
        for (const auto& handle : manager->StartScenes())
            if (handle) start += (start.empty() ? "" : ", ") + handle->BuildPath();
    engine::Log::Info("Start-up: open at start: " + open + "; loading start scenes: " +
                      (start.empty() ? std::string("none") : start) + FrameText());
}

void SceneFlowTrace::AfterAllStartScenesLoaded() {
    engine::Log::Info("Start-up: all start scenes loaded" + FrameText());
}

void SceneFlowTrace::OnDestroy() {
    if (!_subscribed) return;
    // The events are static and outlive this object, so the handlers must be removed before it
    // goes.
    WorldGraphManager::afterLevelLoad.Remove(this, &SceneFlowTrace::OnLevelLoaded);
    WorldGraphManager::afterLevelCompletion.Remove(this, &SceneFlowTrace::OnLevelCompleted);
    _subscribed = false;
}

int SceneFlowTrace::CompletedLevels() const {
    WorldGraphManager* levels = nullptr;
    SceneManager* manager = Manager();
    // Returns 0 when there is no manager or no level module, so the log line can still be written.
    if (!manager || !manager->TryGetModule(levels)) return 0;
    const auto& count = levels->GetReferences().completedLevelsCount;
    return count.Assignable() ? count.Value() : 0;
}

void SceneFlowTrace::OnLevelLoaded() {
    engine::Log::Info("Level loaded: " + LevelText(WorldGraphManager::LoadedLevelHandle()) + FrameText());
}

void SceneFlowTrace::OnLevelCompleted() {
    engine::Log::Info("Level completed: " + LevelText(WorldGraphManager::LoadedLevelHandle()) +
                      ", levels completed: " + std::to_string(CompletedLevels()) + FrameText());
}

} // namespace quorvel::Runtime::SceneManagement

namespace SM = quorvel::Runtime::SceneManagement;

QUORVEL_TYPE_NAMED(SM::SceneFlowTrace, "SceneFlowTrace") {
    type.Base<SM::SceneManagerModuleBase>();
}
