// Answers, over one world graph, which scene comes after a given one and which handle a saved
// GUID or an open scene path names. Built once per graph; the graph is not changed by it.
#pragma once

#include "engine/core/Object.h"
#include "scenes/SceneHandle.h"
#include "scenes/SceneHandlePassage.h"
#include "scenes/WorldGraphObject.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel::Runtime::SceneManagement {

class WorldGraphResolver {
public:
    struct ResolveResult {
        bool status = false;
        engine::Ref<SceneHandlePassage> ownPassage;
        engine::Ref<SceneHandle> connectedHandle;
        engine::Ref<SceneHandlePassage> connectedPassage;

        static ResolveResult Fail() { return {}; }
        static ResolveResult Success(SceneHandlePassage* own, SceneHandle* handle,
                                     SceneHandlePassage* passage) {
            return {true, own, handle, passage};
        }
        explicit operator bool() const { return status; }
    };

    // Two handles of the graph with the same GUID are a SceneManagementError.
    explicit WorldGraphResolver(WorldGraphObject& graph);
    virtual ~WorldGraphResolver() = default;
    WorldGraphResolver(const WorldGraphResolver&) = delete;
    WorldGraphResolver& operator=(const WorldGraphResolver&) = delete;

    virtual ResolveResult Resolve(const SceneHandle* startFrom) const = 0;
    virtual ResolveResult Resolve(const SceneHandlePassage* from) const = 0;
    virtual ResolveResult ResolveEntryPoint() const = 0;

    WorldGraphObject* Graph() const { return _graph.Get(); }
    const std::vector<engine::Ref<SceneHandle>>& AllSceneHandles() const { return _allHandles; }

    // The first handle of the graph that is in the build list with this path, letter case aside.
    bool TryGetHandleFromScenePath(std::string_view scenePath, SceneHandle*& handle) const;
    // The handle with this GUID text, else wherever the graph starts.
    ResolveResult ResolveGUID(const std::string& guid) const;

protected:
    engine::Ref<WorldGraphObject> _graph;
    std::vector<engine::Ref<SceneHandle>> _allHandles;

private:
    std::unordered_map<std::string, engine::Ref<SceneHandle>> _guids;
};

} // namespace quorvel::Runtime::SceneManagement
