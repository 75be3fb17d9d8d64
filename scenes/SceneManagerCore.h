// The game's one way to load scenes, and the keeper of which scene context is active. Static:
// the scene manager hooks it into the engine's notifications (Init) and unhooks it (Destruct).
// Its state belongs to the engine run it was used in.
#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "scenes/SceneContext.h"
#include "scenes/SceneHandle.h"
#include "scenes/SceneManager.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::Runtime::SceneManagement {

enum class LogType : int32_t { Regural = 0, Warning = 1, Error = 2 };

// Build paths of the engine's loaded scenes, index 0 upward; the count is read again at each step.
class LoadedScenesPaths {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;

        std::string operator*() const;
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        void operator++(int) { ++_index; }
        bool operator==(std::default_sentinel_t) const;

    private:
        friend class LoadedScenesPaths;
        int _index = 0;
    };
    Iterator begin() const { return Iterator(); }
    std::default_sentinel_t end() const { return {}; }
};

class SceneManager::Core {
public:
    using LoadCallback = std::function<void(engine::Scene scene, engine::LoadSceneMode mode)>;

    Core() = delete;

    static void Init();
    static void Destruct();

    static engine::Scene LoadScene(const SceneHandle& handle, engine::LoadSceneMode mode);
    static void LoadScenesAdditive(std::span<const engine::Ref<SceneHandle>> handles);
    // `onLoad` runs when the engine reports the scene loaded, before this routine resumes.
    static engine::Routine LoadSceneAsync(const SceneHandle& handle, engine::LoadSceneMode mode,
                                          LoadCallback onLoad = {});
    static engine::Routine UnloadSceneAsync(engine::Scene scene);

    static LoadedScenesPaths GetLoadedScenesPaths() { return {}; }
    // False, with nothing changed, when the scene is already active.
    static bool SetActiveScene(engine::Scene scene, SceneHandle* handle);
    static engine::Scene GetActiveScene();
    static SceneContext* GetActiveContext();
    static SceneHandle* GetActiveHandle();
    static engine::Scene GetSceneFromHandle(const SceneHandle& handle);
    // Callbacks waiting for scenes to load, by build path.
    static size_t PendingLoadCallbacks(const std::string& path);

    // Letter case aside; a handle matches only if it refers to a built scene.
    static bool Compare(std::string_view pathA, std::string_view pathB);
    static bool Compare(const SceneHandle* handle, std::string_view path);
    static bool Compare(const SceneHandle* handle, engine::Scene scene);

    // The handles whose build path is none of the given ones (exact match), evaluated lazily;
    // unset handles are left out.
    template <typename Handles> static auto Except(Handles&& handles, std::vector<std::string> paths) {
        return std::views::filter(std::forward<Handles>(handles), [paths = std::move(paths)](const auto& h) {
            const SceneHandle* handle = HandleOf(h);
            if (!handle) return false;
            for (const std::string& p : paths)
                if (handle->BuildPath() == p) return false;
            return true;
        });
    }
    template <typename Handles> static auto Except(Handles&& handles, std::vector<engine::Scene> scenes) {
        return std::views::filter(std::forward<Handles>(handles),
                                  [scenes = std::move(scenes)](const auto& h) {
                                      const SceneHandle* handle = HandleOf(h);
                                      if (!handle) return false;
                                      for (const engine::Scene& s : scenes)
                                          if (handle->BuildPath() == s.Path()) return false;
                                      return true;
                                  });
    }

    static void Log(std::string_view message, LogType type);

private:
    static const SceneHandle* HandleOf(const SceneHandle* handle) { return handle; }
    static const SceneHandle* HandleOf(const engine::Ref<SceneHandle>& handle) { return handle.Get(); }

    static void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    static void OnActiveSceneChanged(engine::Scene previous, engine::Scene next);
};

} // namespace quorvel::Runtime::SceneManagement
