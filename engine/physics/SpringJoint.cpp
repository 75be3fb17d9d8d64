/*
 * Holds the tuning numbers of a spring joint and registers them for reflection with the base joint
 * type. Each setter runs its value through Finite and Accept and stores it only when accepted, so
 * NaN or infinity leaves the old number in place.
 */
#include "engine/physics/SpringJoint.h"

#include "engine/physics/internal/Finite.h"

namespace engine {

using physics::Accept;
using physics::Finite;

// Finiteness is the sole test here, so zero and negative numbers are stored as given.
void SpringJoint::SetSpring(float s) {
    if (Accept(Finite(s), "SpringJoint.SetSpring", this)) _spring = s;
}
void SpringJoint::SetDamper(float d) {
    if (Accept(Finite(d), "SpringJoint.SetDamper", this)) _damper = d;
}
void SpringJoint::SetMinDistance(float d) {
    if (Accept(Finite(d), "SpringJoint.SetMinDistance", this)) _minDistance = d;
}
void SpringJoint::SetMaxDistance(float d) {
    if (Accept(Finite(d), "SpringJoint.SetMaxDistance", this)) _maxDistance = d;
}
void SpringJoint::SetTolerance(float t) {
    if (Accept(Finite(t), "SpringJoint.SetTolerance", this)) _tolerance = t;
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::SpringJoint, "SpringJoint") {
    type.Base<engine::Joint>()
        .Field<&engine::SpringJoint::_spring>("_spring")
        .Field<&engine::SpringJoint::_damper>("_damper")
        .Field<&engine::SpringJoint::_minDistance>("_minDistance")
        .Field<&engine::SpringJoint::_maxDistance>("_maxDistance")
        .Field<&engine::SpringJoint::_tolerance>("_tolerance");
}
