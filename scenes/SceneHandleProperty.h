// Optional data a scene handle carries as nested child assets (display name, icon, ...).
#pragma once

#include "foundation/assets/NestedAsset.h"

namespace quorvel::Runtime::SceneManagement {

class SceneHandleProperty : public NestedAsset {
protected:
    SceneHandleProperty() = default;
};

} // namespace quorvel::Runtime::SceneManagement
