// A data object holding a picture asset (an icon that several screens show). Pictures are
// assets, so it holds an asset reference.
#pragma once

#include "engine/assets/Asset.h"
#include "foundation/data/DataObject.h"

namespace quorvel::Runtime {

class SpriteObject : public DataObject<engine::Ref<engine::Asset>> {};

} // namespace quorvel::Runtime
