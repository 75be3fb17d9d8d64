// A yes/no data object (settings flags, tutorial seen).
#pragma once

#include "foundation/data/DataObject.h"

namespace quorvel::Runtime {

class BoolObject : public DataObject<bool> {};

} // namespace quorvel::Runtime
