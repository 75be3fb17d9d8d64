// A parent asset that holds identifiers as its children.
#pragma once

#include "foundation/assets/Identifier.h"
#include "foundation/assets/NestedAssetParent.h"

namespace quorvel::Runtime {

class IdentifiersContainer : public NestedAssetParent<Identifier> {};

} // namespace quorvel::Runtime
