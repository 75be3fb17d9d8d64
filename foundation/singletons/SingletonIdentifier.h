// The slot of a ModularSingleton: an identifier asset that holds the live instance.
#pragma once

#include "foundation/assets/Identifier.h"

namespace quorvel::Runtime {

class SingletonIdentifier : public Identifier {
public:
    engine::Ref<engine::Object> instance; // run-time state, never read from content
};

} // namespace quorvel::Runtime
