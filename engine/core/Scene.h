// A handle to a scene the engine has loaded or is loading. Copyable; reads as invalid once its
// scene is unloaded. The scene's objects are owned by the SceneManager's record of it.
#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;
struct SceneData;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : _handle(handle) {}

    int Handle() const { return _handle; }
    bool IsValid() const;
    bool IsLoaded() const;
    const std::string& Name() const;
    const std::string& Path() const;
    int BuildIndex() const;
    int RootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    bool operator==(const Scene& o) const { return _handle == o._handle; }
    bool operator!=(const Scene& o) const { return _handle != o._handle; }

private:
    static const SceneData* Data(int handle);
    int _handle = 0;
};

} // namespace engine
