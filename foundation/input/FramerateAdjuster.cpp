/*
 * Passes the reflected targetFramerate, 60 unless content changes it, to the application in Awake;
 * a later change to the field has no effect by itself.
 */
#include "foundation/input/FramerateAdjuster.h"

#include "engine/core/Application.h"

namespace quorvel::Runtime {

void FramerateAdjuster::Awake() {
    engine::Application::SetTargetFrameRate(targetFramerate);
}

} // namespace quorvel::Runtime

QUORVEL_TYPE_NAMED(quorvel::Runtime::FramerateAdjuster, "FramerateAdjuster") {
    type.Base<engine::Behaviour>().Field<&quorvel::Runtime::FramerateAdjuster::targetFramerate>(
        "targetFramerate");
}
