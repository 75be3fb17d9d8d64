/*
 * Runs coroutines on a behaviour inside a real engine and checks when they resume and what ends
 * them. A test starts a routine through the fixture's host, which runs it at once to its first
 * wait, then steps the engine with Frames and reads the log or counter that the routine wrote to.
 * The routines hold these by reference, so what they write to must stay alive while they are
 * suspended.
 */
#include "Recorder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace engine;
using namespace enginetest;

class Host : public Behaviour {};

namespace {

// Members are built in the order written: the engine has to exist before the object, and the
// object before its component.
struct RoutineFixture : ::testing::Test {
    Engine engine;
    GameObject& go = GameObject::Create("Host");
    Host& host = go.AddComponent<Host>();
    std::vector<std::string> log;
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
};

Routine Waits(std::vector<std::string>& log, float seconds, bool realtime) {
    log.push_back("begin");
    if (realtime)
        co_await WaitForSecondsRealtime(seconds);
    else
        co_await WaitForSeconds(seconds);
    // The frame number in this entry tells the test exactly when the wait was over.
    log.push_back("end@" + std::to_string(Time::FrameCount()));
}

struct ScaleCase {
    float timeScale;
    bool realtime;
    // For a 0.5 s wait in 0.1 s frames: scale 1 needs 0.5 / 0.1 = 5 frames, scale 0.1 gains 0.01 s
    // a frame and needs 50, and scale 0 gains nothing. In real time the scale drops out and the
    // answer stays 5.
    int expectedEndFrame; // 0: never within the frames run
    // ctest lists a case by what it sets, not a dump of its bytes.
    friend void PrintTo(const ScaleCase& c, std::ostream* os) {
        *os << "scale " << c.timeScale << (c.realtime ? " real time" : " game time");
    }
};

// RoutineFixture already derives from testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RoutineTimeScale : public RoutineFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineTimeScale, SecondsFollowScaledTimeRealtimeDoesNot) {
    Time::SetTimeScale(GetParam().timeScale);
    host.StartRoutine(Waits(log, 0.5f, GetParam().realtime));
    ASSERT_EQ(log, (std::vector<std::string>{"begin"})) << "a routine runs at once to its first wait";
    // Has to go beyond 50, the latest end expected, so that a log still holding one entry means
    // the wait did not end.
    Frames(60);
    if (GetParam().expectedEndFrame == 0)
        EXPECT_EQ(log.size(), 1u);
    else
        EXPECT_EQ(log.back(), "end@" + std::to_string(GetParam().expectedEndFrame));
}

// Frames of 0.1 s; a 0.5 s wait.
INSTANTIATE_TEST_SUITE_P(Routines, RoutineTimeScale,
                         ::testing::Values(ScaleCase{1.0f, false, 5}, ScaleCase{0.1f, false, 50},
                                           ScaleCase{0.0f, false, 0}, ScaleCase{0.0f, true, 5},
                                           ScaleCase{0.1f, true, 5}));

Routine Child(std::vector<std::string>& log) {
    log.push_back("child begin");
    co_await NextFrame();
    log.push_back("child end");
}

Routine Instant(std::vector<std::string>& log) {
    log.push_back("instant");
    // This makes the function a coroutine although it never waits.
    co_return;
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent begin");
    co_await Instant(log);
    log.push_back("after instant");
    co_await Child(log);
    log.push_back("parent end");
}

TEST_F(RoutineFixture, AwaitingAnotherRoutineWaitsUntilItEnds) {
    host.StartRoutine(Parent(log));
    // Instant ends without suspending, so the parent carries straight on into Child, and four
    // entries exist before the first frame.
    EXPECT_EQ(log, (std::vector<std::string>{"parent begin", "instant", "after instant", "child begin"}));
    Frames(1);
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineFixture, DeactivationAndDestructionEndRoutinesDisablingDoesNot) {
    int ticks = 0;
    RoutineHandle h = host.StartRoutine(Forever(ticks));
    Frames(2);
    // One tick from the start itself and one from each of the two frames.
    EXPECT_EQ(ticks, 3);
    host.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(ticks, 4) << "a disabled behaviour keeps its routines";
    go.SetActive(false);
    // Checked before another frame runs: deactivating the object ends the routine at once.
    EXPECT_FALSE(h.IsRunning());
    Frames(2);
    EXPECT_EQ(ticks, 4);

    LogCapture capture;
    // Starting on an inactive object does not throw; it logs an error and gives back a handle that
    // is not running.
    EXPECT_FALSE(host.StartRoutine(Forever(ticks)).IsRunning());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);

    go.SetActive(true);
    host.SetEnabled(true);
    h = host.StartRoutine(Forever(ticks));
    Object::Destroy(&go);
    Frames(1);
    EXPECT_FALSE(h.IsRunning());
}

// The handle comes by reference because it is assigned after StartRoutine returns, when this body
// is already suspended. It may be read only after the first wait.
Routine StopsItself(Host& host, RoutineHandle& self, int& after) {
    co_await NextFrame();
    host.StopRoutine(self);
    ++after; // runs on to the next wait, then ends
    co_await NextFrame();
    ++after;
}

TEST_F(RoutineFixture, StoppingFromInsideEndsAtTheNextWait) {
    int after = 0;
    RoutineHandle h;
    h = host.StartRoutine(StopsItself(host, h, after));
    RoutineHandle copy = h;
    // The first frame raises the counter to 1 and reaches the second wait. The other two show that
    // the code after that wait never runs.
    Frames(3);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(copy.IsRunning());
}

Routine Conditions(std::vector<std::string>& log, bool& flag) {
    co_await WaitUntil([&] { return flag; });
    log.push_back("until@" + std::to_string(Time::FrameCount()));
    co_await WaitWhile([&] { return flag; });
    log.push_back("while@" + std::to_string(Time::FrameCount()));
    co_await WaitForFixedUpdate();
    log.push_back(Time::InFixedTimeStep() ? "fixed" : "not fixed");
    co_await WaitForEndOfFrame();
    log.push_back("end of frame");
}

TEST_F(RoutineFixture, ConditionsFixedStepsAndEndOfFrame) {
    bool flag = false;
    host.StartRoutine(Conditions(log, flag));
    // Frames 1 and 2 pass with the flag false. Setting it lets frame 3 log "until@3", and clearing
    // it lets frame 4 log "while@4". Frame 5 then delivers both the fixed step and the end of
    // frame. A much shorter frame might contain no fixed step.
    Frames(2, 0.01f);
    flag = true;
    Frames(1, 0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"until@3"}));
    flag = false;
    Frames(1, 0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"until@3", "while@4"}));
    Frames(1, 0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"until@3", "while@4", "fixed", "end of frame"}));
}

Routine Throws(std::vector<std::string>& log) {
    log.push_back("before");
    co_await NextFrame();
    // Thrown after a wait, so it arises while the engine is resuming the routine in Frame, not
    // inside StartRoutine.
    throw std::runtime_error("routine failed");
}

TEST_F(RoutineFixture, ExceptionIsLoggedAndEndsTheRoutine) {
    LogCapture capture;
    RoutineHandle h = host.StartRoutine(Throws(log));
    Frames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Exception in Host.routine on 'Host': routine failed"))
        << (capture.Lines().empty() ? "" : capture.Lines()[0].message);
}

} // namespace
