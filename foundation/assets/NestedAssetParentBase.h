// The untyped base of assets that hold nested child assets in their own file.
#pragma once

#include "engine/assets/Asset.h"

namespace quorvel::Runtime {

class NestedAssetParentBase : public engine::Asset {
public:
    static constexpr char DEFAULT_NAME_SEPARATOR = '.';

protected:
    NestedAssetParentBase() = default;
};

} // namespace quorvel::Runtime
