// A colour data object (themes, skin tints).
#pragma once

#include "engine/math/Color.h"
#include "foundation/data/DataObject.h"

namespace quorvel::Runtime {

class ColorObject : public DataObject<engine::Color> {};

} // namespace quorvel::Runtime
