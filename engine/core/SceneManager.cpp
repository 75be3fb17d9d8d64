/*
 * Loads and unloads scenes and tracks the active one, with the state held by the Engine. Immediate
 * loads go from ResolvePath straight to LoadNow; the asynchronous calls check their arguments and
 * queue an operation, which ProcessSceneOps later runs through the same LoadNow or UnloadNow. A
 * load adds a record not yet marked loaded, lets the builder fill it, marks it loaded, makes it
 * active if needed, wakes its roots and then raises sceneLoaded. Handle 0 stands for no scene,
 * both as the active scene and as the result of a failed lookup.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

Engine& E() {
    return Engine::Current();
}

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts are needed since std::tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// "content/scenes/Level 1.scene.json" -> "Level 1"
std::string SceneNameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The longest suffix is tried first and the loop stops at the first match: "A.scene.json"
    // gives "A", while trying ".json" first would leave "A.scene". A name that is nothing but a
    // suffix is kept whole.
    for (const char* suffix : {".scene.json", ".json", ".scene"}) {
        std::string_view s(suffix);
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) {
            name.resize(name.size() - s.size());
            break;
        }
    }
    return name;
}

} // namespace

// The steps behind loading, unloading and the active scene; they reach the engine's scene storage.
struct SceneManager::Steps {
    // Throws SceneLoadError for an unknown scene. The result refers into the build list itself, so
    // it holds only until that list is replaced.
    static const std::string& ResolvePath(std::string_view pathOrName) {
        int index = SceneManager::BuildIndexOf(pathOrName);
        if (index < 0)
            throw SceneLoadError("Scene '" + std::string(pathOrName) +
                                 "' couldn't be loaded because it has not been added to the build list.");
        return E()._buildList[static_cast<size_t>(index)];
    }

    // The handle is stored before the event is raised, so listeners that ask for the active scene
    // get the new one. Setting the same handle again raises nothing.
    static void SetActive(int handle) {
        Engine& e = E();
        if (e._activeScene == handle) return;
        Scene previous(e._activeScene);
        e._activeScene = handle;
        e._activeSceneChanged.Invoke(previous, Scene(handle));
    }

    static void UnloadNow(SceneData& data) {
        Engine& e = E();
        int handle = data.handle;
        data.loaded = false;
        while (!data.roots.empty()) {
            GameObject* root = data.roots.back().get();
            Object::DestroyImmediate(root);
            // Destroying the root may already have taken it off the list, so it is popped only if
            // it is still last. The old pointer is compared, not followed.
            if (!data.roots.empty() && data.roots.back().get() == root) data.roots.pop_back();
        }
        auto& scenes = e.Scenes();
        auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s->handle == handle; });
        // The record leaves the list before sceneUnloaded is raised, so listeners no longer find
        // it there, but this pointer keeps it alive until the function returns.
        std::unique_ptr<SceneData> owned;
        if (it != scenes.end()) {
            owned = std::move(*it);
            scenes.erase(it);
        }
        e._sceneUnloaded.Invoke(Scene(handle));
        if (e._activeScene == handle) {
            // The engine picks another loaded scene to be active.
            int next = 0;
            for (auto& s : scenes)
                if (s->loaded) {
                    next = s->handle;
                    break;
                }
            // With no loaded scene left, next is still 0 and listeners are told of a change to no
            // scene.
            SetActive(next);
        }
    }

    static Scene LoadNow(const std::string& path, LoadSceneMode mode) {
        Engine& e = E();
        if (mode == LoadSceneMode::Single) {
            // UnloadNow erases from the scene list, so the handles are copied first and each is
            // looked up again: code run by one unload may have removed another scene.
            std::vector<int> handles;
            for (auto& s : e.Scenes())
                handles.push_back(s->handle);
            for (int h : handles)
                if (SceneData* s = e.FindScene(h)) {
                    if (e._activeScene == h) e._activeScene = 0; // no hand-over between scenes about to go
                    UnloadNow(*s);
                }
        }
        auto data = std::make_unique<SceneData>();
        data->handle = e._nextSceneHandle++;
        data->path = path;
        data->name = SceneNameOf(path);
        data->buildIndex = SceneManager::BuildIndexOf(path);
        SceneData& scene = *data;
        e.Scenes().push_back(std::move(data));
        Scene handle(scene.handle);
        try {
            // The builder runs while loaded is still false, so the objects it adds get no
            // lifecycle calls before the scene is complete. With no builder installed the scene
            // simply stays empty.
            if (e._sceneBuilder) e._sceneBuilder(handle, path);
        } catch (...) {
            // A scene that fails to build is not left half-made.
            for (auto& r : scene.roots)
                r->EndLifecycle();
            auto& scenes = e.Scenes();
            scenes.erase(std::find_if(scenes.begin(), scenes.end(),
                                      [&](auto& s) { return s->handle == handle.Handle(); }));
            throw;
        }
        scene.loaded = true;
        // This comes before the roots wake, so that their code already sees the right active
        // scene. An additive load takes over only when no scene is active.
        if (mode == LoadSceneMode::Single || e._activeScene == 0) SetActive(scene.handle);
        // Waking an object can run code that adds or destroys roots, so the walk uses its own list
        // of Refs and skips any that have become empty.
        std::vector<Ref<GameObject>> roots;
        for (auto& r : scene.roots)
            roots.emplace_back(r.get());
        for (auto& r : roots)
            if (r) r->RefreshActivation();
        e._sceneLoaded.Invoke(handle, mode);
        return handle;
    }
};

// Scenes already loaded keep the build index they were given when they loaded.
void SceneManager::SetBuildList(std::vector<std::string> paths) {
    E()._buildList = std::move(paths);
}
const std::vector<std::string>& SceneManager::BuildList() {
    return E()._buildList;
}

// Full paths are compared over the whole list before bare names, so a path match wins even over an
// earlier name match. Among duplicates the first entry wins.
int SceneManager::BuildIndexOf(std::string_view pathOrName) {
    auto& list = E()._buildList;
    for (size_t i = 0; i < list.size(); ++i)
        if (EqualsIgnoreCase(list[i], pathOrName)) return static_cast<int>(i);
    for (size_t i = 0; i < list.size(); ++i)
        if (EqualsIgnoreCase(SceneNameOf(list[i]), pathOrName)) return static_cast<int>(i);
    return -1;
}

void SceneManager::SetBuilder(Builder builder) {
    E()._sceneBuilder = std::move(builder);
}

Scene SceneManager::LoadScene(std::string_view pathOrName, LoadSceneMode mode) {
    return Steps::LoadNow(Steps::ResolvePath(pathOrName), mode);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view pathOrName, LoadSceneMode mode) {
    // Resolving here makes an unknown name throw at the call instead of failing later in the
    // queue.
    const std::string& path = Steps::ResolvePath(pathOrName);
    auto op = std::make_shared<AsyncOperation>();
    E()._pendingSceneOps.push_back({true, path, mode, 0, op});
    return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene scene) {
    Engine& e = E();
    SceneData* data = e.FindScene(scene.Handle());
    if (!data || !data->loaded || data->unloading || data == &e.PersistentScene()) {
        Log::Error("Unloading a scene that is not loaded is not possible.");
        return nullptr;
    }
    // Scenes already queued for unloading do not count. With A and B loaded, a request to unload A
    // finds 2 and is accepted; one for B right after it finds 1 and is refused.
    int loaded = 0;
    for (auto& s : e.Scenes())
        if (s->loaded && !s->unloading) ++loaded;
    if (loaded <= 1) {
        Log::Error("Unloading the last loaded scene '" + data->name + "' is not supported.");
        return nullptr;
    }
    data->unloading = true;
    auto op = std::make_shared<AsyncOperation>();
    e._pendingSceneOps.push_back({false, data->path, LoadSceneMode::Additive, data->handle, op});
    return op;
}

void Engine::ProcessSceneOps() {
    if (_pendingSceneOps.empty()) return;
    // Operations queued while these run wait for the next frame.
    std::vector<PendingSceneOp> ops;
    ops.swap(_pendingSceneOps);
    for (auto& op : ops) {
        if (op.load) {
            try {
                SceneManager::Steps::LoadNow(op.path, op.mode);
            } catch (const std::exception& ex) {
                Log::Error(std::string("Loading scene '") + op.path + "' failed: " + ex.what());
            }
        } else if (SceneData* data = FindScene(op.sceneHandle)) {
            SceneManager::Steps::UnloadNow(*data);
        }
        // A failed load completes its operation too, so a routine waiting on it goes on; the
        // failure shows only in the log.
        op.op->Complete();
    }
}

int SceneManager::SceneCount() {
    return static_cast<int>(E().Scenes().size());
}

Scene SceneManager::GetSceneAt(int index) {
    auto& scenes = E().Scenes();
    if (index < 0 || static_cast<size_t>(index) >= scenes.size()) return Scene();
    return Scene(scenes[static_cast<size_t>(index)]->handle);
}

// Additive loads can bring in the same path more than once; the first record in the list is
// returned, even while it is still being built.
Scene SceneManager::GetSceneByPath(std::string_view path) {
    for (auto& s : E().Scenes())
        if (EqualsIgnoreCase(s->path, path)) return Scene(s->handle);
    return Scene();
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : E().Scenes())
        if (EqualsIgnoreCase(s->name, name)) return Scene(s->handle);
    return Scene();
}

Scene SceneManager::GetActiveScene() {
    return Scene(E()._activeScene);
}

bool SceneManager::SetActiveScene(Scene scene) {
    Engine& e = E();
    SceneData* data = e.FindScene(scene.Handle());
    if (!data || !data->loaded || data == &e.PersistentScene()) return false;
    if (e._activeScene == scene.Handle()) return false;
    Steps::SetActive(scene.Handle());
    return true;
}

Scene SceneManager::DontDestroyOnLoadScene() {
    return Scene(E().PersistentScene().handle);
}

// The scene counts as loaded from the start: no builder runs, sceneLoaded is not raised and its
// build index stays -1. It becomes active only when no other scene is.
Scene SceneManager::CreateScene(std::string name) {
    Engine& e = E();
    auto data = std::make_unique<SceneData>();
    data->handle = e._nextSceneHandle++;
    data->name = std::move(name);
    data->loaded = true;
    int handle = data->handle;
    e.Scenes().push_back(std::move(data));
    if (e._activeScene == 0) Steps::SetActive(handle);
    return Scene(handle);
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    return E()._sceneLoaded;
}
Event<Scene>& SceneManager::sceneUnloaded() {
    return E()._sceneUnloaded;
}
Event<Scene, Scene>& SceneManager::activeSceneChanged() {
    return E()._activeSceneChanged;
}

} // namespace engine
