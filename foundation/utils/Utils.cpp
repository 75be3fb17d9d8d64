// Content registration of the integer coordinates grids use.
#include "foundation/utils/SerializableArray3D.h"
#include "foundation/utils/Vector3Int.h"

#include "engine/core/Reflection.h"

void quorvel::Runtime::LinkGridRecords() {}

// The quoted names are the registered keys, given apart from the members, so renaming a member
// leaves the key as it was.
QUORVEL_TYPE_NAMED(quorvel::Runtime::Vector3Int, "Vector3Int") {
    type.Field<&quorvel::Runtime::Vector3Int::x>("x")
        .Field<&quorvel::Runtime::Vector3Int::y>("y")
        .Field<&quorvel::Runtime::Vector3Int::z>("z");
}
