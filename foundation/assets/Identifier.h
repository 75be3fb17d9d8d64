// An asset used only for its identity (keys, singleton slots); it has no fields.
#pragma once

#include "foundation/assets/NestedAsset.h"

namespace quorvel::Runtime {

class Identifier : public NestedAsset {};

} // namespace quorvel::Runtime
