/*
 * Wraps the engine's scene calls so that they take scene handles, and keeps track of the active
 * handle and its context. Load callbacks wait in a map by build path until the engine reports that
 * path as loaded. SetActiveScene switches the context along with the scene, and
 * OnActiveSceneChanged clears both when the engine moves to a scene that does not match the
 * recorded handle. Init must run first, since the two notification handlers do nothing until they
 * are hooked.
 */
#include "scenes/SceneManagerCore.h"

#include "scenes/SceneManagementError.h"

#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace quorvel::Runtime::SceneManagement {
namespace {

struct CoreState {
    std::map<std::string, std::vector<SceneManager::Core::LoadCallback>, std::less<>> loadCallbacks;
    // Handle and context are set and cleared together; the context is the one the handle named
    // when its scene was made active.
    engine::Ref<SceneContext> activeContext;
    engine::Ref<SceneHandle> activeHandle;
};

engine::EngineLocal<CoreState> s_state;

} // namespace

std::string LoadedScenesPaths::Iterator::operator*() const {
    return engine::SceneManager::GetSceneAt(_index).Path();
}

// The count is asked anew at each test, so scenes opened or closed during a walk change where it
// ends.
bool LoadedScenesPaths::Iterator::operator==(std::default_sentinel_t) const {
    return _index >= engine::SceneManager::SceneCount();
}

void SceneManager::Core::Init() {
    // Hooking twice (a manager made again) must not run the handlers twice.
    engine::SceneManager::sceneLoaded().Remove(&Core::OnSceneLoaded);
    engine::SceneManager::activeSceneChanged().Remove(&Core::OnActiveSceneChanged);
    engine::SceneManager::sceneLoaded().Add(&Core::OnSceneLoaded);
    engine::SceneManager::activeSceneChanged().Add(&Core::OnActiveSceneChanged);
}

void SceneManager::Core::Destruct() {
    engine::SceneManager::sceneLoaded().Remove(&Core::OnSceneLoaded);
    engine::SceneManager::activeSceneChanged().Remove(&Core::OnActiveSceneChanged);
    // Changing to no context turns the active one off, so its observers get their deactivation.
    SceneContext::Change(s_state->activeContext.Get(), nullptr);
}

engine::Scene SceneManager::Core::LoadScene(const SceneHandle& handle, engine::LoadSceneMode mode) {
    return engine::SceneManager::LoadScene(handle.BuildPath(), mode);
}

void SceneManager::Core::LoadScenesAdditive(std::span<const engine::Ref<SceneHandle>> handles) {
    // All handles are checked before any scene is loaded, so a missing one throws without leaving
    // half of the start scenes open.
    for (const auto& handle : handles)
        if (!handle)
            throw SceneManagementError(
                "A start scene of the init graph has no scene handle (a passage without "
                "its handle, or an entry without its _from)");
    for (const auto& handle : handles)
        LoadScene(*handle, engine::LoadSceneMode::Additive);
}

engine::Routine SceneManager::Core::LoadSceneAsync(const SceneHandle& handle, engine::LoadSceneMode mode,
                                                   LoadCallback onLoad) {
    // The path is copied and the handle is not used after the wait, so the caller's handle need
    // not outlive the load.
    std::string path = handle.BuildPath();
    // Registered before the load is requested, so the notification cannot come before its callback
    // is in the map.
    if (onLoad) s_state->loadCallbacks[path].push_back(std::move(onLoad));
    engine::AsyncOperationPtr operation = engine::SceneManager::LoadSceneAsync(path, mode);
    co_await operation;
}

engine::Routine SceneManager::Core::UnloadSceneAsync(engine::Scene scene) {
    engine::AsyncOperationPtr operation = engine::SceneManager::UnloadSceneAsync(scene);
    co_await operation;
}

bool SceneManager::Core::SetActiveScene(engine::Scene scene, SceneHandle* handle) {
    // Nothing changes when the scene is already active, not even the recorded handle, so passing
    // another handle for the same scene has no effect.
    if (engine::SceneManager::GetActiveScene() == scene) return false;
    CoreState& state = s_state.Get();
    SceneContext* context = handle ? handle->Context() : nullptr;
    // Two scenes that share a context cause no event here, because Change ignores a switch to the
    // same context.
    SceneContext::Change(state.activeContext.Get(), context);
    state.activeContext = context;
    // Recorded before the engine switches: OnActiveSceneChanged then finds a handle that matches
    // the new scene and leaves the context on.
    state.activeHandle = handle;
    return engine::SceneManager::SetActiveScene(scene);
}

engine::Scene SceneManager::Core::GetActiveScene() {
    return engine::SceneManager::GetActiveScene();
}

SceneContext* SceneManager::Core::GetActiveContext() {
    return s_state->activeContext.Get();
}

SceneHandle* SceneManager::Core::GetActiveHandle() {
    return s_state->activeHandle.Get();
}

engine::Scene SceneManager::Core::GetSceneFromHandle(const SceneHandle& handle) {
    return engine::SceneManager::GetSceneByPath(handle.BuildPath());
}

size_t SceneManager::Core::PendingLoadCallbacks(const std::string& path) {
    auto& callbacks = s_state->loadCallbacks;
    // Uses find because operator[] would add an empty entry for each path asked about.
    auto it = callbacks.find(path);
    return it == callbacks.end() ? 0 : it->second.size();
}

bool SceneManager::Core::Compare(std::string_view pathA, std::string_view pathB) {
    // The sizes must be compared first, since std::equal reads as many characters from pathB as
    // pathA has. Case is ignored: "Scenes/A" matches "scenes/a".
    return pathA.size() == pathB.size() &&
           std::equal(pathA.begin(), pathA.end(), pathB.begin(), [](char a, char b) {
               // The casts matter for bytes outside ASCII: std::tolower is undefined for negative
               // values other than EOF.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool SceneManager::Core::Compare(const SceneHandle* handle, std::string_view path) {
    // A null handle or one outside the build list gives false before the paths are looked at.
    return handle && handle->HasReference() && Compare(handle->BuildPath(), path);
}

bool SceneManager::Core::Compare(const SceneHandle* handle, engine::Scene scene) {
    return Compare(handle, std::string_view(scene.Path()));
}

void SceneManager::Core::Log(std::string_view message, LogType type) {
    switch (type) {
    case LogType::Regural:
        engine::Log::Info(message);
        break;
    case LogType::Warning:
        engine::Log::Warning(message);
        break;
    case LogType::Error:
        engine::Log::Error(message);
        break;
    }
}

void SceneManager::Core::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode) {
    auto& callbacks = s_state->loadCallbacks;
    // The key must equal the build path exactly; unlike Compare, this lookup does not ignore case.
    auto it = callbacks.find(scene.Path());
    if (it == callbacks.end()) return;
    // Taken out first: a callback that waits for the same path again waits for its next load.
    std::vector<LoadCallback> waiting = std::move(it->second);
    // Erased before the calls because a callback may start another load and change the map. One
    // load serves the whole list: three waiting callbacks are all called with the same scene.
    callbacks.erase(it);
    for (auto& callback : waiting)
        callback(scene, mode);
}

void SceneManager::Core::OnActiveSceneChanged(engine::Scene, engine::Scene next) {
    CoreState& state = s_state.Get();
    SceneHandle* handle = state.activeHandle.Get();
    // Returns when no handle is recorded or when the switch came from SetActiveScene. If the
    // handle names "Level" and the engine activates "Menu" itself, the code below turns the
    // level's context off and forgets both.
    if (!handle || Compare(handle->BuildPath(), std::string_view(next.Path()))) return;
    SceneContext::Change(state.activeContext.Get(), nullptr);
    state.activeHandle.Reset();
    state.activeContext.Reset();
}

} // namespace quorvel::Runtime::SceneManagement
