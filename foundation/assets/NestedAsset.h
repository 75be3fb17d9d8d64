// A data asset that may live inside a parent asset's file (data objects, event objects, scene
// handles): it carries the name the designer gave it there.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"

#include <string>

namespace quorvel::Runtime {

class NestedAsset : public engine::Asset {
public:
    const std::string& SelfName() const { return _editorName; }

protected:
    NestedAsset() = default;

private:
    QUORVEL_REFLECTED
    template <typename> friend class NestedAssetParent;
    std::string _editorName;
};

} // namespace quorvel::Runtime
