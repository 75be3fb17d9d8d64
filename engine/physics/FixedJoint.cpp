/*
 * Registers the fixed joint for reflection, with Joint as its base.
 */
#include "engine/physics/FixedJoint.h"

QUORVEL_TYPE_NAMED(engine::FixedJoint, "FixedJoint") {
    type.Base<engine::Joint>();
}
