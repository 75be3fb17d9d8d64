/*
 * Checks how frame times become scaled time, fixed steps and clock readings, and how a quit
 * request ends a headless run. The tests create their own local Engine, pass it frame times by
 * hand, and compare the counts kept by small behaviours or the values read from Time. No real
 * waiting is involved, so the expected numbers follow from the frame times alone.
 */
#include "engine/core/Time.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace engine;

namespace {

class StepCounter : public Behaviour {
public:
    int fixed = 0, frames = 0;
    float fixedDelta = 0;

protected:
    void FixedUpdate() override {
        ++fixed;
        // Inside a fixed step DeltaTime gives the step length, not the length of the frame.
        fixedDelta = Time::DeltaTime();
    }
    void Update() override { ++frames; }
};

struct StepCase {
    float frameTime, timeScale;
    int frames, expectedFixed;
    // ctest lists a case by what it sets, not a dump of its bytes.
    friend void PrintTo(const StepCase& c, std::ostream* os) {
        *os << c.frames << " frames of " << c.frameTime << " s at scale " << c.timeScale;
    }
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, FollowScaledTime) {
    Engine engine;
    auto& c = GameObject::Create("C").AddComponent<StepCounter>();
    Time::SetTimeScale(GetParam().timeScale);
    for (int i = 0; i < GetParam().frames; ++i)
        engine.Frame(GetParam().frameTime);
    EXPECT_EQ(c.fixed, GetParam().expectedFixed);
    EXPECT_EQ(c.frames, GetParam().frames);
    // At scale 0 no fixed step runs and fixedDelta keeps its initial 0, so there is nothing to
    // compare.
    if (c.fixed) {
        EXPECT_FLOAT_EQ(c.fixedDelta, 0.01f);
    }
}

// Steps are 0.01 s of scaled time. Ten frames of 0.02 s make 0.2 s and 20 steps; at scale 0.5 they
// make 0.1 s and 10 steps. Ten frames of 0.005 s make 0.05 s and 5 steps, so time too short for a
// step is carried over. In 1/3 s there is room for 33 whole steps.
INSTANTIATE_TEST_SUITE_P(Time, FixedSteps,
                         ::testing::Values(StepCase{0.02f, 1, 10, 20}, StepCase{0.005f, 1, 10, 5},
                                           StepCase{0.02f, 0, 10, 0}, StepCase{0.02f, 0.5f, 10, 10},
                                           // a 2 s stall counts as the maximum delta (1/3 s)
                                           StepCase{2.0f, 1, 1, 33}));

TEST(Time, ClocksAndRefusals) {
    Engine engine;
    LogCapture log;
    Time::SetTimeScale(0.5f);
    engine.Frame(0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.05, 1e-6);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.1, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 1u);
    // A negative scale is refused with one logged error, and the earlier 0.5 stays in force.
    Time::SetTimeScale(-1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

class QuitWatcher : public Behaviour {
public:
    int* quits;
    explicit QuitWatcher(int* q) : quits(q) {}
    void OnApplicationQuit() override { ++*quits; }

protected:
    void Update() override {
        if (Time::FrameCount() == 3) Application::Quit();
    }
};

TEST(Application, QuitEndsTheRunAfterTheFrameAndNotifiesOnce) {
    // Declared outside the inner block, so the counters outlive the engine and can be read after
    // its teardown.
    int quits = 0, events = 0;
    {
        Engine engine;
        uint64_t token = Application::quitting().Add([&] { ++events; });
        GameObject::Create("Q").AddComponent<QuitWatcher>(&quits);
        // Quit is called during frame 3, which is still finished and counted, so the run returns 3
        // and not the limit of 100.
        EXPECT_EQ(engine.RunHeadless(100, 0.02f), 3u);
        EXPECT_EQ(quits, 1);
        Application::quitting().Remove(token);
    }
    EXPECT_EQ(quits, 1) << "tearing the engine down does not notify twice";
    EXPECT_EQ(events, 1);
}

} // namespace
