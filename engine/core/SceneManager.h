// The engine's scenes: a build list of scene paths, loading (single or additive, at once or over
// frames), unloading, the active scene and the notifications around them.
//
// A scene's objects come from a builder (the content loader installs one) that fills a new scene
// for a build path; the engine then wakes them in hierarchy order. Single-mode loading unloads
// every loaded scene first; objects kept with DontDestroyOnLoad live in a scene of their own that
// is never unloaded and never counted among the loaded scenes.
#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene scene, const std::string& path)>;

    static void SetBuildList(std::vector<std::string> paths);
    static const std::vector<std::string>& BuildList();
    // Index in the build list of a path or scene name (case-insensitive), or -1.
    static int BuildIndexOf(std::string_view pathOrName);
    static void SetBuilder(Builder builder);

    // Loads at once: the scene's objects are awake and enabled when this returns.
    static Scene LoadScene(std::string_view pathOrName, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at the start of the next frame; sceneLoaded is raised before the operation is done.
    static AsyncOperationPtr LoadSceneAsync(std::string_view pathOrName,
                                            LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads at the start of the next frame; null (and an error line) for a scene that is not
    // loaded or is the last loaded one.
    static AsyncOperationPtr UnloadSceneAsync(Scene scene);

    static int SceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByPath(std::string_view path);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetActiveScene();
    // Returns whether the active scene changed: false for the active scene or one not loaded.
    static bool SetActiveScene(Scene scene);
    static Scene DontDestroyOnLoadScene();

    // An empty scene made by code, loaded additively.
    static Scene CreateScene(std::string name);

    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
    static Event<Scene, Scene>& activeSceneChanged();

private:
    friend class Engine; // runs the queued loads and unloads at the start of a frame
    struct Steps;
};

} // namespace engine
