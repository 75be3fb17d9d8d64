#include "engine/physics/SpringJoint.h"

QUORVEL_TYPE_NAMED(engine::SpringJoint, "SpringJoint") {
    type.Base<engine::Joint>()
        .Field<&engine::SpringJoint::_spring>("_spring")
        .Field<&engine::SpringJoint::_damper>("_damper")
        .Field<&engine::SpringJoint::_minDistance>("_minDistance")
        .Field<&engine::SpringJoint::_maxDistance>("_maxDistance")
        .Field<&engine::SpringJoint::_tolerance>("_tolerance");
}
