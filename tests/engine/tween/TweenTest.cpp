/*
 * Drives tweens through whole engine frames and checks what reaches the objects they act on. Calls
 * on Tweens register a tween with a target, engine.Frame advances it, and the result is read back
 * from a transform, a UI component or a variable captured by a callback. Tween handles serve to
 * chain, cancel and query, and they report a waiting tween as running. A move reads its start
 * value when its delay ends, so changes made to the object before then count. The easing functions
 * are checked without an engine.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <malloc.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The engine is declared before the target because members are built in that order and the object
// is created in a living engine.
struct TweenFixture : ::testing::Test {
    Engine engine;
    GameObject& go = GameObject::Create("Target");
    int Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
        return n;
    }
};

struct TimeCase {
    const char* name;
    float timeScale;
    bool realTime;
    // Game time advances by 0.1 s times the scale each frame: at scale 0.1 a 1 s tween needs 1 /
    // 0.01 = 100 frames. Real time ignores the scale, so 10 frames do even at scale 0.
    int framesToComplete; // 0.1 s frames, a 1 s tween
    // ctest lists a case by its name, not a dump of its bytes.
    friend void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }
};

class TweenTiming : public TweenFixture, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TweenTiming, GameTimeStretchesRealTimeDoesNot) {
    Time::SetTimeScale(GetParam().timeScale);
    bool done = false;
    float last = -1;
    Tweens::Value(go, 0, 10, 1.0f, [&](float v) { last = v; })
        .SetRealTime(GetParam().realTime)
        .SetOnComplete([&] { done = true; });
    // Stops one frame short and then steps once more, so finishing a frame early or a frame late
    // both fail.
    Frames(GetParam().framesToComplete - 1);
    EXPECT_FALSE(done);
    EXPECT_LT(last, 10);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(last, 10) << "the last step lands exactly on the end value";
}

INSTANTIATE_TEST_SUITE_P(Tweens, TweenTiming,
                         ::testing::Values(TimeCase{"GameTime", 1.0f, false, 10},
                                           TimeCase{"SlowMotion", 0.1f, false, 100},
                                           TimeCase{"SlowMotionRealTime", 0.1f, true, 10},
                                           TimeCase{"PausedRealTime", 0.0f, true, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenFixture, PingPongGoesThereAndBackAndCountsEachWay) {
    std::vector<float> values;
    bool done = false;
    // Two plays of 0.5 s, five frames each: one out, one back. The update callback runs after the
    // position is written, so values[2] is y at 0.3 s, 2 * 0.6 = 1.2, and values[7] is y at 0.8 s,
    // 2 * (1 - 0.6) = 0.8.
    Tweens::MoveLocal(go, {0, 2, 0}, 0.5f)
        .SetLoopPingPong(2)
        .SetOnComplete([&] { done = true; })
        .SetOnUpdate([&](float) { values.push_back(go.transform().LocalPosition().y); });
    Frames(5);
    EXPECT_NEAR(go.transform().LocalPosition().y, 2.0f, 1e-4);
    EXPECT_FALSE(done);
    Frames(5);
    EXPECT_TRUE(done);
    EXPECT_NEAR(go.transform().LocalPosition().y, 0.0f, 1e-4);
    EXPECT_NEAR(values[2], 1.2f, 1e-4);
    EXPECT_NEAR(values[7], 0.8f, 1e-4) << "on the way back";
}

TEST_F(TweenFixture, EndlessPingPongNeverCompletes) {
    bool done = false;
    Tweens::Scale(go, {2, 2, 2}, 0.2f).SetLoopPingPong().SetOnComplete([&] { done = true; });
    // 10.1 s is 50 plays of 0.2 s and half of another, so the scale stands midway between 1 and 2.
    Frames(101);
    EXPECT_FALSE(done);
    EXPECT_TRUE(Tweens::IsTweening(go));
    EXPECT_NEAR(go.transform().LocalScale().x, 1.5f, 1e-3);
}

TEST_F(TweenFixture, CancelByTargetTakesTheObjectAndItsComponents) {
    auto& other = GameObject::Create("Other");
    int a = Tweens::MoveLocal(go, {1, 0, 0}, 1).Id();
    // The target here is the Transform component, not the object; cancelling by the object still
    // finds it, which makes the count 2.
    int b = Tweens::Value(go.transform(), 0, 1, 1, nullptr).Id();
    int c = Tweens::MoveLocal(other, {1, 0, 0}, 1).Id();
    EXPECT_EQ(Tweens::Cancel(go), 2);
    EXPECT_FALSE(Tweens::IsRunning(a));
    EXPECT_FALSE(Tweens::IsRunning(b));
    EXPECT_TRUE(Tweens::IsRunning(c));
    Frames(2);
    EXPECT_EQ(go.transform().LocalPosition(), Vector3::Zero());
    EXPECT_FALSE(Tweens::IsTweening(go));
}

TEST_F(TweenFixture, DestroyedTargetStopsQuietly) {
    bool completed = false;
    int updates = 0;
    Tween t = Tweens::Value(go, 0, 1, 1, [&](float) { ++updates; }).SetOnComplete([&] { completed = true; });
    Frames(2);
    Object::Destroy(&go);
    // With the first two frames this makes 2.2 s, more than the tween's 1 s, so a completion would
    // have shown if the loss of the target did not stop it.
    Frames(20);
    EXPECT_EQ(updates, 3) << "destruction takes effect at the end of the frame that asks for it";
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenFixture, DelayThenChainAndStartFromWhereTheObjectIs) {
    go.transform().SetLocalPosition({5, 0, 0});
    Tween first = Tweens::MoveLocal(go, {6, 0, 0}, 0.2f).SetDelay(0.3f);
    // Then returns the tween it was given, so second is the waiting one. It reports running while
    // it waits, before it has moved anything.
    Tween second = first.Then(Tweens::MoveLocal(go, {6, 3, 0}, 0.2f));
    Frames(3);
    EXPECT_EQ(go.transform().LocalPosition(), Vector3(5, 0, 0)) << "still in its delay";
    go.transform().SetLocalPosition({4, 0, 0});
    // The goal is an absolute position, so x ends at 6 although the object was moved from 5 to 4
    // in the meantime.
    Frames(2);
    EXPECT_NEAR(go.transform().LocalPosition().x, 6, 1e-4);
    EXPECT_TRUE(second.IsRunning());
    EXPECT_NEAR(go.transform().LocalPosition().y, 0, 1e-4) << "the chained tween waits";
    Frames(3);
    EXPECT_NEAR(go.transform().LocalPosition().y, 3, 1e-4);
}

TEST_F(TweenFixture, CancellingAChainDropsWhatWaits) {
    Tween first = Tweens::MoveLocal(go, {1, 0, 0}, 1);
    Tween second = first.Then(Tweens::MoveLocal(go, {0, 1, 0}, 1));
    first.Cancel();
    Frames(1);
    EXPECT_FALSE(second.IsRunning());
}

TEST_F(TweenFixture, ChainsBuiltInAnyOrderCancelWhole) {
    // Made tail first, so the tail sits before its head in the running list.
    Tween d = Tweens::MoveLocal(go, {0, 0, 4}, 1), c = Tweens::MoveLocal(go, {0, 0, 3}, 1),
          b = Tweens::MoveLocal(go, {0, 0, 2}, 1), a = Tweens::MoveLocal(go, {0, 0, 1}, 1);
    // Because Then hands back the tween passed in, the links are a to b, b to c and c to d.
    // Cancelling a has to follow three links, against the order in which the tweens were made.
    a.Then(b).Then(c).Then(d);
    a.Cancel();
    Frames(1);
    for (const Tween& t : {b, c, d})
        EXPECT_FALSE(t.IsRunning()) << t.Id();
    EXPECT_EQ(Tweens::Count(), 0);
}

// Callbacks that make tweens (growing the scheduler's storage) or replace themselves while they
// run; the sanitizer build catches a callback that runs on after its storage moved.
TEST_F(TweenFixture, CallbacksMayMakeTweensAndReplaceThemselves) {
    int made = 0, replaced = 0;
    std::vector<int> seen;
    // The 64-character tag keeps its text on the heap, so reading it after 600 insertions touches
    // freed memory if the running callback was destroyed meanwhile. The tweens made here last half
    // a frame and do not pile up.
    Tween spawner = Tweens::Value(go, 0, 1, 1, [&, tag = std::string(64, 'x')](float) {
        for (int i = 0; i < 600; ++i)
            Tweens::Value(go, 0, 1, 0.05f, nullptr);
        made += 600;
        seen.push_back(static_cast<int>(tag.size())); // captures read after the storage grew
    });
    Tween self = Tweens::Vector(go, Vector3::Zero(), Vector3::One(), 1, nullptr);
    self.SetOnUpdate([&, self, tag = std::string(64, 'y')](float) mutable {
        // Replacing the callback while it runs must not destroy the captures that the next line
        // still reads.
        self.SetOnUpdate([&](float) { ++replaced; });
        seen.push_back(static_cast<int>(tag.size()));
    });
    Frames(3);
    spawner.Cancel();
    // The fourth frame runs without the spawner: 3 * 600 tweens were made, seen holds 3 + 1
    // entries, and the replacement has run in frames 2, 3 and 4.
    Frames(1);
    EXPECT_EQ(made, 1800);
    EXPECT_EQ(seen, (std::vector<int>{64, 64, 64, 64})) << "one spawner call a frame, one first call";
    EXPECT_EQ(replaced, 3) << "the replacement runs from the next frame on";
}

struct ShortCase {
    const char* name;
    float duration;
    int plays; // -1: for ever
    bool completesInFirstFrame;
};

// Plays far shorter than a frame are counted, not stepped one by one; a duration that is not a
// number is refused and the tween plays at once.
TEST_F(TweenFixture, PlaysShorterThanAFrameNeverHangIt) {
    // A 0.1 s frame holds a million plays of 0.1 us. A million plays of 1 ms last 1000 s, so that
    // case is still going after the three frames.
    const ShortCase cases[] = {
        {"endless 0.1 us", 1e-7f, -1, false},     {"endless 1 us", 1e-6f, -1, false},
        {"endless 2 us", 2e-6f, -1, false},       {"a million 1 ms plays", 1e-3f, 1000000, false},
        {"not a number", std::nanf(""), 1, true}, {"infinite", INFINITY, 1, true},
    };
    for (const ShortCase& c : cases) {
        bool done = false;
        Tween t = Tweens::Value(go, 0, 1, c.duration, nullptr).SetLoops(c.plays).SetOnComplete([&] {
            done = true;
        });
        Frames(3);
        EXPECT_EQ(done, c.completesInFirstFrame) << c.name;
        t.Cancel();
    }
    // A few plays per frame still end on the value their count says: 7 ping-pong plays end there.
    Tweens::MoveLocal(go, {0, 2, 0}, 0.03f).SetLoopPingPong(7);
    // Seven plays of 0.03 s take 0.21 s, so they end in the third frame; the odd count leaves the
    // object at the far end.
    Frames(3);
    EXPECT_FALSE(Tweens::IsTweening(go));
    EXPECT_NEAR(go.transform().LocalPosition().y, 2, 1e-5);
}

TEST_F(TweenFixture, EndValuesThatAreNotNumbersMakeNoTween) {
    const float nan = std::nanf("");
    go.transform().SetLocalPosition({1, 2, 3});
    // The bad number sits in different kinds of argument: an end value, a vector component, an
    // angle, an axis. A refused tween still returns a handle, which reports that it is not
    // running.
    Tween made[] = {
        Tweens::Value(go, 0, nan, 1, nullptr),
        Tweens::MoveLocal(go, {nan, 0, 0}, 1),
        Tweens::Scale(go, {1, INFINITY, 1}, 1),
        Tweens::RotateZ(go, nan, 1),
        Tweens::RotateAround(go, Vector3::Zero(), {0, nan, 0}, 90, 1),
        Tweens::Spin(go, Vector3::Up(), INFINITY, 1),
    };
    for (const Tween& t : made)
        EXPECT_FALSE(t.IsRunning());
    Frames(3);
    EXPECT_EQ(Tweens::Count(), 0);
    EXPECT_EQ(go.transform().LocalPosition(), Vector3(1, 2, 3));
}

// Finished tweens give back everything they took: many short-lived tweens leave the heap as it was.
TEST_F(TweenFixture, ShortLivedTweensDoNotGrowMemory) {
    auto burst = [&] {
        for (int frame = 0; frame < 20; ++frame) {
            for (int i = 0; i < 10000; ++i)
                Tweens::Value(go, 0, 1, 0, nullptr);
            engine.Frame(0.1f);
        }
    };
    burst(); // the first burst sizes the storage for 10,000 at once
    auto inUse = [] {
        struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd; // small blocks and the large ones mapped on their own
    };
    size_t before = inUse();
    burst();
    burst();
    size_t after = inUse();
    EXPECT_EQ(Tweens::Count(), 0);
    // The allowance is 262,144 bytes for 400,000 tweens, so losing a single byte per tween would
    // already fail.
    EXPECT_LT(after, before + 256 * 1024) << "400,000 tweens made";
}

TEST_F(TweenFixture, RotationsAndCurves) {
    Tweens::RotateZ(go, 90, 0.5f);
    Frames(5);
    EXPECT_NEAR(go.transform().LocalEulerAngles().z, 90, 1e-2);

    auto& orbiter = GameObject::Create("Orbiter");
    orbiter.transform().SetPosition({1, 0, 0});
    Tweens::RotateAround(orbiter, Vector3::Zero(), Vector3::Up(), 90, 0.5f);
    Frames(5);
    // A quarter turn about +Y carries +X to -Z, hence x 0 and z -1.
    EXPECT_NEAR(orbiter.transform().Position().x, 0, 1e-4);
    EXPECT_NEAR(orbiter.transform().Position().z, -1, 1e-4);

    float seen = 0;
    // The curve falls from 1 at time 0 to 0 at time 1, so at 0.3 s it gives 0.7 where a linear
    // ease would give 0.3.
    Tweens::Value(go, 0, 1, 1, [&](float v) { seen = v; }).SetEase(AnimationCurve::Linear(0, 1, 1, 0));
    Frames(3);
    EXPECT_NEAR(seen, 0.7f, 1e-4) << "a curve replaces the easing";
}

TEST_F(TweenFixture, SplineMovesAtConstantSpeed) {
    // The path runs from x 0 to 4; the outer points are not visited. Its two stretches are 1 and 3
    // long, so equal time per stretch would reach x = 1 at half time, while constant speed reaches
    // 2.
    Spline path({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    Tweens::MoveSpline(go, path, 1.0f);
    Frames(5);
    EXPECT_NEAR(go.transform().Position().x, 2.0f, 0.02f)
        << "half the length at half the time, whatever the spacing";
    Frames(5);
    EXPECT_NEAR(go.transform().Position().x, 4.0f, 1e-3);
}

// The end value is kept per case because Punch returns to 0 while the other curves end at 1.
struct EaseCase {
    Ease ease;
    float start, end;
};

TEST(Ease, EndpointsOfEveryFamily) {
    const EaseCase cases[] = {
        {Ease::Linear, 0, 1},    {Ease::InQuad, 0, 1},    {Ease::OutCubic, 0, 1},   {Ease::InOutQuart, 0, 1},
        {Ease::InQuint, 0, 1},   {Ease::InOutSine, 0, 1}, {Ease::OutExpo, 0, 1},    {Ease::InCirc, 0, 1},
        {Ease::OutBounce, 0, 1}, {Ease::InOutBack, 0, 1}, {Ease::OutElastic, 0, 1}, {Ease::Spring, 0, 1},
        {Ease::Punch, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, 0), c.start, 1e-4) << static_cast<int>(c.ease);
        EXPECT_NEAR(Evaluate(c.ease, 1), c.end, 1e-4) << static_cast<int>(c.ease);
    }
    EXPECT_NEAR(Evaluate(Ease::InQuad, 0.5f), 0.25f, 1e-5);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f) << "back overshoots";
    EXPECT_GT(std::fabs(Evaluate(Ease::Punch, 0.1f)), 0.1f) << "punch kicks out";
}

} // namespace

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <ostream>

namespace {

TEST_F(TweenFixture, AnchoredPositionAndOpacityStartFromWhereTheyAre) {
    auto& panel = GameObject::Create("Panel");
    auto& rect = panel.AddComponent<ui::RectTransform>();
    auto& group = panel.AddComponent<ui::CanvasGroup>();
    rect.SetAnchoredPosition({100, 0});
    group.SetAlpha(1);
    Tweens::MoveAnchored(rect, {100, 300}, 0.5f).SetDelay(0.2f);
    Tweens::Alpha(group, 0, 1.0f).SetRealTime();
    Time::SetTimeScale(0.5f);
    Frames(2); // 0.1 s of game time: still in the delay
    // Had the start been taken when the tween was made, x would stay at 100. From (0, 0), half of
    // the move to (100, 300) is (50, 150).
    rect.SetAnchoredPosition({0, 0});
    // At half speed a frame is 0.05 s of game time: two frames finish the 0.2 s delay and five
    // cover 0.25 s of the 0.5 s move.
    Frames(7); // the rest of the delay, then half of the move
    EXPECT_NEAR(rect.AnchoredPosition().x, 50, 1e-3) << "the start is taken when the delay ends";
    EXPECT_NEAR(rect.AnchoredPosition().y, 150, 1e-3);
    Frames(5);
    EXPECT_NEAR(rect.AnchoredPosition().y, 300, 1e-3);
    EXPECT_NEAR(group.Alpha(), 0, 1e-5) << "1 s of real time at half speed";
    EXPECT_FALSE(Tweens::IsTweening(panel));
}

} // namespace

// A pickup bobs and spins at once: the spin turns about the world axis from wherever the object
// is turned, and leaves the bob's position alone.
TEST_F(TweenFixture, SpinTurnsAboutAWorldAxisAndLeavesThePositionToAMoveTween) {
    go.transform().SetPosition({3, 0, 0});
    go.transform().SetRotation(Quaternion::Euler(90, 0, 0)); // local up now points along world +Z
    Tweens::Move(go, {3, 1, 0}, 1.0f).SetLoopPingPong();
    Tweens::Spin(go, Vector3::Up(), 360, 1.0f).SetLoops(-1);
    Frames(3);
    EXPECT_NEAR(go.transform().Position().x, 3, 1e-5) << "the spin never moves the object sideways";
    EXPECT_NEAR(go.transform().Position().y, 0.3f, 1e-4);
    // 0.3 of a turn is 108 degrees. Multiplying from the left turns about the world axis; the
    // other order would turn about the object's own up, which lies along world Z here.
    Quaternion expected = Quaternion::AngleAxis(108, Vector3::Up()) * Quaternion::Euler(90, 0, 0);
    EXPECT_NEAR(Quaternion::Angle(go.transform().Rotation(), expected), 0, 0.05f);
    // This completes 1 s: a whole turn, back at the starting rotation, and the top of the first
    // bob.
    Frames(7);
    EXPECT_TRUE(Tweens::IsTweening(go)) << "a repeating spin keeps going after a whole turn";
    EXPECT_NEAR(Quaternion::Angle(go.transform().Rotation(), Quaternion::Euler(90, 0, 0)), 0, 0.05f);
    EXPECT_NEAR(go.transform().Position().y, 1, 1e-4);
}
