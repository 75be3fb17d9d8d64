/*
 * Answers questions about a scene by looking its handle up in the engine on each call, so a copied
 * handle holds no pointer that could go stale. A handle without a record, or a call made while no
 * engine exists, gives a neutral answer: false, an empty string, -1, 0 or an empty list.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneData.h"

namespace engine {

const SceneData* Scene::Data(int handle) {
    return Engine::Exists() ? Engine::Current().FindScene(handle) : nullptr;
}

namespace {
// Name and Path return references, so their fallback string has to outlive the call.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}
} // namespace

bool Scene::IsValid() const {
    return Data(_handle) != nullptr;
}
bool Scene::IsLoaded() const {
    const SceneData* d = Data(_handle);
    return d && d->loaded;
}
const std::string& Scene::Name() const {
    const SceneData* d = Data(_handle);
    return d ? d->name : Empty();
}
const std::string& Scene::Path() const {
    const SceneData* d = Data(_handle);
    return d ? d->path : Empty();
}
int Scene::BuildIndex() const {
    const SceneData* d = Data(_handle);
    return d ? d->buildIndex : -1;
}
int Scene::RootCount() const {
    const SceneData* d = Data(_handle);
    return d ? static_cast<int>(d->roots.size()) : 0;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (const SceneData* d = Data(_handle))
        for (auto& r : d->roots)
            out.push_back(r.get());
    return out;
}

} // namespace engine
