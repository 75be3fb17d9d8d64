// The scene-management settings: the graph of start scenes, whether levels are played from a
// graph, and the graph of levels. Loaded before the init scene and reached through Get().
#pragma once

#include "engine/core/Reflection.h"
#include "foundation/singletons/ProjectSettingsAsset.h"
#include "scenes/WorldGraphObject.h"

#include <vector>

namespace quorvel::Runtime::SceneManagement {

class WorldGraphProjectSettings : public ProjectSettingsAsset<WorldGraphProjectSettings> {
public:
    bool ForceLoadInitScene() const { return _forceLoadInitScene; }
    WorldGraphObject* InitGraph() const { return _initGraph.Get(); }
    bool UseGraph() const { return _useGraph; }
    WorldGraphObject* CurrentGraph() const { return _currentGraph.Get(); }
    const std::vector<engine::Ref<WorldGraphObject>>& CustomGraphs() const { return _customGraphs; }

private:
    QUORVEL_REFLECTED
    bool _forceLoadInitScene = false; // editor play-mode option
    engine::Ref<WorldGraphObject> _initGraph;
    bool _useGraph = false;
    engine::Ref<WorldGraphObject> _currentGraph;
    std::vector<engine::Ref<WorldGraphObject>> _customGraphs; // editor tooling
};

} // namespace quorvel::Runtime::SceneManagement
