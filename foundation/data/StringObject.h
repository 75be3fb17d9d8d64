// A text data object (the saved current and next level GUIDs, names).
#pragma once

#include "foundation/data/DataObject.h"

#include <string>

namespace quorvel::Runtime {

class StringObject : public DataObject<std::string> {};

} // namespace quorvel::Runtime
