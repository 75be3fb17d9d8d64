// The untyped face of an event object: raise it (with its configured payload, if it has one).
#pragma once

#include "foundation/assets/NestedAsset.h"

namespace quorvel::Runtime {

class EventObjectBase : public NestedAsset {
public:
    virtual void Invoke() = 0;

protected:
    EventObjectBase() = default;
};

} // namespace quorvel::Runtime
