// A parent asset whose file holds several event objects ("events/Level#Cleared").
#pragma once

#include "foundation/assets/NestedAssetParent.h"
#include "foundation/events/EventObjectBase.h"

namespace quorvel::Runtime {

class EventObjectContainer : public NestedAssetParent<EventObjectBase> {};

} // namespace quorvel::Runtime
