/*
 * Runs timers at a steady 0.25 s frame and counts the frames until they complete. Watch records
 * the tick values, the completion lambdas raise `completions`, and FramesToCompletion steps the
 * engine until that counter moves. A tick carries the elapsed time as a share of the duration, and
 * it may pass 1 before the timer completes on the following frame.
 */
#include "foundation/timers/TimedEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using quorvel::Runtime::TimedEvent;

namespace {

class Owner : public engine::Behaviour {};

// A constant 0.25 s frame; one frame has run, so the frame time the timer sees at its start is
// already the steady one.
class TimedEventTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Frame(FRAME); }

    void Watch(TimedEvent& timer) {
        timer.onTimerTick.Add([this](float v) { ticks.push_back(v); });
    }
    // Frames until the completion (counted after the start), or -1.
    int FramesToCompletion(int limit = 20) {
        // `completions` must still be zero on entry: it is never reset here, so an earlier
        // completion would give 1 at once.
        for (int f = 1; f <= limit; ++f) {
            engine.Frame(FRAME);
            if (completions > 0) return f;
        }
        return -1;
    }

    static constexpr float FRAME = 0.25f;
    // Declared before `owner`, whose initialiser creates a game object: members are built in this
    // order, so the engine already exists by then.
    engine::Engine engine;
    Owner& owner = engine::GameObject::Create("owner").AddComponent<Owner>();
    std::vector<float> ticks;
    int completions = 0;
};

TEST_F(TimedEventTest, OneSecondAtQuarterSecondFramesTicksFiveTimesThenCompletes) {
    TimedEvent timer(&owner, 1.0f, [this] { ++completions; });
    Watch(timer);
    EXPECT_EQ(timer.Progress(), 1.0f) << "an idle timer reports full progress";
    timer.Start();
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(ticks, std::vector<float>{0.25f}) << "the first tick comes in the frame it starts";
    // Start ticks 0.25, frames 1 to 4 tick 0.5, 0.75, 1.0 and 1.25, and frame 5 completes without
    // a tick.
    EXPECT_EQ(FramesToCompletion(), 5);
    EXPECT_EQ(ticks, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.25f}));
    EXPECT_FALSE(timer.IsRunning());
    // The last tick was 1.25, yet a finished timer reports exactly 1, as an idle one does.
    EXPECT_EQ(timer.Progress(), 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TimedEventTest, StartWhileRunningIsIgnored) {
    int other = 0;
    TimedEvent timer(&owner, 1.0f, [this] { ++completions; });
    Watch(timer);
    timer.Start();
    engine.Frame(FRAME);
    timer.Start(0.25f, [&] { ++other; });
    EXPECT_EQ(ticks.size(), 2u) << "no second routine, no extra tick";
    // One of the five frames has already run, so four remain; a restart with 0.25 s would have
    // finished sooner.
    EXPECT_EQ(FramesToCompletion(), 4);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(ticks.size(), 5u);
}

TEST_F(TimedEventTest, StopTicksOneAndNeverCompletes) {
    TimedEvent timer(&owner, 1.0f, [this] { ++completions; });
    Watch(timer);
    timer.Start();
    engine.Frame(FRAME);
    timer.Stop();
    // Stop itself sends this tick: 0.25 from the start, 0.5 from the frame, then 1.0, which makes
    // the three counted below.
    EXPECT_EQ(ticks.back(), 1.0f);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.Progress(), 1.0f);
    // Eight frames are more than the five a full run needs, so a surviving routine would show up.
    EXPECT_EQ(FramesToCompletion(8), -1);
    EXPECT_EQ(ticks.size(), 3u) << "nothing ticks after a stop";

    timer.Start(0.5f);
    // With 0.5 s each frame adds a half: 0.5 at the start, 1.0 and 1.5 in two frames, completion
    // in the third.
    EXPECT_EQ(FramesToCompletion(), 3) << "a stopped timer starts again, here with a shorter duration";
}

TEST_F(TimedEventTest, DefaultsAndOverridesAndZeroDuration) {
    int overridden = 0;
    TimedEvent timer(&owner, 1.0f, [this] { ++completions; });
    timer.Start(0, [&] { ++overridden; });
    // `completions` belongs to the default callback, so -1 means that one stayed silent for all 20
    // frames.
    EXPECT_EQ(FramesToCompletion(), -1) << "the default completion is replaced";
    EXPECT_EQ(overridden, 1);

    // A zero duration completes on the next frame, even after a zero-length frame.
    engine.Frame(0.0f);
    // Frame time and duration are both zero when this timer starts, the case where elapsed over
    // duration would be 0/0.
    TimedEvent zero(&owner, 0.0f, [this] { ++completions; });
    zero.Start();
    EXPECT_EQ(FramesToCompletion(), 1);
}

TEST_F(TimedEventTest, SlowMotionStretchesTheTimer) {
    engine::Time::SetTimeScale(0.5f);
    // One frame at the new scale, so the timer starts with a scaled frame time of 0.125 s. Ticks
    // then run from 0.125 at the start to 1.125 in frame 8, and frame 9 completes.
    engine.Frame(FRAME);
    TimedEvent timer(&owner, 1.0f, [this] { ++completions; });
    timer.Start();
    EXPECT_EQ(FramesToCompletion(), 9);
}

TEST_F(TimedEventTest, DisabledOwnerFreezesTheTimerUntilStop) {
    TimedEvent timer(&owner, 1.0f, [this] { ++completions; });
    Watch(timer);
    timer.Start();
    owner.gameObject().SetActive(false);
    EXPECT_EQ(FramesToCompletion(8), -1);
    EXPECT_TRUE(timer.IsRunning()) << "it stays running until stopped";
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
}

TEST_F(TimedEventTest, StaticStartRunsOnTheSharedOwnerWhenNoneIsGiven) {
    {
        // The returned handle is dropped at once.
        TimedEvent::Start(
            0.5f, [this] { ++completions; }, nullptr);
    }
    EXPECT_EQ(FramesToCompletion(), 3) << "a dropped timer keeps running";
    engine::Behaviour& shared = TimedEvent::SharedOwner();
    EXPECT_EQ(shared.gameObject().Name(), "timed_events");
    EXPECT_EQ(&shared, &TimedEvent::SharedOwner()) << "one shared owner";
    EXPECT_EQ(shared.gameObject().scene().Name(), "DontDestroyOnLoad");

    auto mine = TimedEvent::Start(
        0.5f, [] {}, &owner);
    EXPECT_EQ(mine->Owner(), &owner);
    EXPECT_TRUE(mine->IsRunning());
}

TEST_F(TimedEventTest, DestroyingARunningTimerStopsItsRoutine) {
    {
        TimedEvent timer(&owner, 0.5f, [this] { ++completions; });
        timer.Start();
    }
    // A 0.5 s timer would have completed in the third frame, so four are enough to show that it is
    // gone.
    EXPECT_EQ(FramesToCompletion(4), -1);
}

TEST_F(TimedEventTest, StartWithoutOwnerIsALoggedNoOp) {
    // Opened before Start so that the error is captured.
    engine::LogCapture log;
    TimedEvent timer;
    timer.Start(1.0f);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TimedEvent has no owner to run on"));
}

} // namespace
