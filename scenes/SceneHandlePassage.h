// An exit or entrance of a scene: the endpoint of a world-graph connection. It lives inside its
// scene handle's file, and the handle a connection leads to is the owner of its target passage.
#pragma once

#include "engine/core/Object.h"
#include "foundation/assets/NestedAsset.h"

namespace quorvel::Runtime::SceneManagement {

class SceneHandle;

class SceneHandlePassage : public NestedAsset {
public:
    SceneHandle* Owner() const { return _owner.Get(); }

private:
    friend class SceneHandle;
    engine::Ref<SceneHandle> _owner;
};

} // namespace quorvel::Runtime::SceneManagement
