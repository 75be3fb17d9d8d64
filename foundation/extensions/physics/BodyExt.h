// Moving a rigid body to a point over a time, one even share per physics step, as a routine on
// a host behaviour (doors, lifts, pickups gliding to the hero).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

#include <functional>

namespace engine {
class Rigidbody;
}

namespace quorvel::Extensions {

class BodyExt {
public:
    using Action = std::function<void()>;

    // n = time / fixed step; for each step i = 1 … n the body is moved (a physics move, so a
    // kinematic body pushes what is in the way) to start + (to − start) × i / n, then
    // `onComplete` runs. Stops with the host, or when the body is destroyed.
    static engine::RoutineHandle MoveToPoint(engine::Rigidbody& body, engine::Behaviour& host,
                                             const engine::Vector3& to, float time, Action onComplete = {});
    // The same, placing the body's node directly.
    static engine::RoutineHandle MoveToPointKinematic(engine::Rigidbody& body, engine::Behaviour& host,
                                                      const engine::Vector3& to, float time,
                                                      Action onComplete = {});
};

} // namespace quorvel::Extensions
