// A 3-vector data object (spawn points, offsets).
#pragma once

#include "engine/math/Vector3.h"
#include "foundation/data/DataObject.h"

namespace quorvel::Runtime {

class VectorObject : public DataObject<engine::Vector3> {};

} // namespace quorvel::Runtime
