// The order in which one frame reaches everything that hangs off the engine: its hooks, the
// behaviour phases, each kind of routine, and deferred destruction. A journal subscribed to every
// hook records a frame that takes two fixed steps.
#include "Recorder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace enginetest;

namespace {

// Notes each routine pass it is resumed in, forever.
class RoutineWatcher : public Recorder {
public:
    using Recorder::Recorder;

protected:
    void Start() override {
        Recorder::Start();
        StartRoutine(EveryFixedStep());
        StartRoutine(EveryFrame());
        StartRoutine(EveryEndOfFrame());
    }

private:
    Routine EveryFixedStep() {
        for (;;) {
            co_await WaitForFixedUpdate();
            Note("WaitForFixedUpdate");
        }
    }
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame();
            Note("NextFrame");
        }
    }
    Routine EveryEndOfFrame() {
        for (;;) {
            co_await WaitForEndOfFrame();
            Note("WaitForEndOfFrame");
        }
    }
};

} // namespace

TEST(EngineHooks, OneFrameReachesEveryHookInOrder) {
    Journal j;
    Engine engine;
    engine.onInputRefresh.Add([&] { j.push_back("onInputRefresh"); });
    engine.onInputEvents.Add([&] { j.push_back("onInputEvents"); });
    engine.onPhysicsStep.Add(
        [&](float dt) { j.push_back(dt == 0.01f ? "onPhysicsStep" : "onPhysicsStep?"); });
    engine.onSystemsUpdate.Add([&] { j.push_back("onSystemsUpdate"); });
    engine.onCameraUpdate.Add([&] { j.push_back("onCameraUpdate"); });
    engine.onRender.Add([&] { j.push_back("onRender"); });
    engine.onFrameEnd.Add([&] { j.push_back("onFrameEnd"); });
    auto& go = GameObject::Create("Watched");
    go.AddComponent<RoutineWatcher>(&j, "w");
    engine.Frame(0.01f); // Start, and the routines begin waiting
    auto& doomed = GameObject::Create("Doomed");
    AddRecorder(doomed, j, "d", false);
    engine.Frame(0.01f);
    Object::Destroy(&doomed);
    j.clear();

    engine.Frame(0.02f);
    EXPECT_EQ(j, (Journal{
                     "onInputRefresh",
                     "onInputEvents",
                     "w.FixedUpdate",
                     "onPhysicsStep",
                     "w.WaitForFixedUpdate",
                     "w.FixedUpdate",
                     "onPhysicsStep",
                     "w.WaitForFixedUpdate",
                     "w.Update",
                     "w.NextFrame",
                     "onSystemsUpdate",
                     "w.LateUpdate",
                     "onCameraUpdate",
                     "onRender",
                     "w.WaitForEndOfFrame",
                     "onFrameEnd",
                     "d.OnDisable",
                     "d.OnDestroy",
                 }));
}
