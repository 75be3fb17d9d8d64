/*
 * Moves a rigid body along a straight line in fixed-step shares, inside a routine run by the host.
 * Both public functions start the same coroutine and differ in a flag that selects a physics move
 * or a direct write to the transform.
 */
#include "foundation/extensions/physics/BodyExt.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace quorvel::Extensions {

namespace {
engine::Routine Move(engine::Ref<engine::Rigidbody> body, engine::Vector3 to, float time, bool physicsMove,
                     BodyExt::Action onComplete) {
    engine::Rigidbody* b = body.Get();
    if (!b) co_return;
    // Read once, from the same source that the steps write to, so that the shares are measured
    // from a fixed start.
    const engine::Vector3 start = physicsMove ? b->Position() : b->transform().Position();
    const float n = time / engine::Time::FixedDeltaTime();
    for (int i = 1; static_cast<float>(i) <= n; ++i) {
        co_await engine::WaitForFixedUpdate();
        // The body may have been destroyed during the wait, so the pointer is fetched again after
        // each one; leaving here skips onComplete.
        if (!(b = body.Get())) co_return;
        // With a time of 0.5 and a fixed step of 0.02, n is 25 and step 5 lies a fifth of the way
        // along.
        const engine::Vector3 at = start + (to - start) * (static_cast<float>(i) / n);
        if (physicsMove)
            b->MovePosition(at);
        else
            b->transform().SetPosition(at);
    }
    if (onComplete) onComplete();
}
} // namespace

engine::RoutineHandle BodyExt::MoveToPoint(engine::Rigidbody& body, engine::Behaviour& host,
                                           const engine::Vector3& to, float time, Action onComplete) {
    return host.StartRoutine(Move(&body, to, time, true, std::move(onComplete)));
}

engine::RoutineHandle BodyExt::MoveToPointKinematic(engine::Rigidbody& body, engine::Behaviour& host,
                                                    const engine::Vector3& to, float time,
                                                    Action onComplete) {
    return host.StartRoutine(Move(&body, to, time, false, std::move(onComplete)));
}

} // namespace quorvel::Extensions
