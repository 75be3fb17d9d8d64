// A parent asset whose file holds several data objects ("data/Currencies#Coins").
#pragma once

#include "foundation/assets/NestedAssetParent.h"
#include "foundation/data/DataObjectBase.h"

namespace quorvel::Runtime {

class DataObjectContainer : public NestedAssetParent<DataObjectBase> {};

} // namespace quorvel::Runtime
