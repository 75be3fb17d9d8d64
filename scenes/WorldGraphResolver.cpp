/*
 * Indexes a graph's handles by GUID and matches them to scene paths; what follows a scene, and the
 * entry point that ResolveGUID falls back to, are left to derived classes.
 */
#include "scenes/WorldGraphResolver.h"

#include "scenes/SceneManagementError.h"
#include "scenes/SceneManagerCore.h"

namespace quorvel::Runtime::SceneManagement {

WorldGraphResolver::WorldGraphResolver(WorldGraphObject& g) : _graph(&g) {
    for (SceneHandle* handle : g.GetAllSceneHandles()) {
        _allHandles.emplace_back(handle);
        std::string guid = handle->GetGUID();
        // A failed emplace keeps the first handle in the map, so the message can name both.
        if (!_guids.emplace(guid, handle).second)
            throw SceneManagementError("Scene handles '" + _guids[guid]->Name() + "' and '" + handle->Name() +
                                       "' of graph '" + g.Name() + "' share the GUID '" + guid + "'");
    }
}

bool WorldGraphResolver::TryGetHandleFromScenePath(std::string_view scenePath, SceneHandle*& handle) const {
    for (const auto& candidate : _allHandles)
        if (SceneHandle* h = candidate.Get(); h && SceneManager::Core::Compare(h, scenePath)) {
            handle = h;
            return true;
        }
    handle = nullptr;
    return false;
}

// A handle destroyed since construction falls back like an unknown GUID. A direct hit carries no
// passages, since no connection was followed.
WorldGraphResolver::ResolveResult WorldGraphResolver::ResolveGUID(const std::string& guid) const {
    auto it = _guids.find(guid);
    if (it != _guids.end() && it->second) return ResolveResult::Success(nullptr, it->second.Get(), nullptr);
    return ResolveEntryPoint();
}

} // namespace quorvel::Runtime::SceneManagement
