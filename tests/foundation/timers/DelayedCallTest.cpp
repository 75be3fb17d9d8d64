/*
 * Steps an engine by hand in 0.25 s frames and checks in which frame each kind of delayed callback
 * fires, and that a later engine still delivers its own.
 */
#include "foundation/timers/DelayedCall.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using quorvel::Runtime::DelayedCall;

namespace {

TEST(DelayedCallTest, CallsLaterOnASharedPersistentObject) {
    engine::Engine engine;
    std::vector<std::string> calls;
    // A count of zero runs the callback inside the call, before a frame has passed.
    DelayedCall::WaitForFrames(0, [&] { calls.push_back("now"); });
    EXPECT_EQ(calls, std::vector<std::string>{"now"});
    DelayedCall::WaitForFrame([&] { calls.push_back("frame"); });
    DelayedCall::WaitForFrames(2, [&] { calls.push_back("two frames"); });
    DelayedCall::WaitEndOfFrame([&] { calls.push_back("end"); });
    // 0.75 s is three frames of 0.25 s, so this one comes last, a frame after "two frames".
    DelayedCall::WaitForSeconds(0.75f, [&] { calls.push_back("seconds"); });
    engine.Frame(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"now", "frame", "end"}));
    engine.Frame(0.25f);
    EXPECT_EQ(calls.back(), "two frames");
    engine.Frame(0.25f);
    EXPECT_EQ(calls.back(), "seconds");

    EXPECT_EQ(DelayedCall::Engine().gameObject().Name(), "delayed_calls");
    EXPECT_EQ(DelayedCall::Engine().gameObject().scene().Name(), "DontDestroyOnLoad");
}

TEST(DelayedCallTest, ANewEngineGetsItsOwnObject) {
    {
        engine::Engine first;
        // Still pending when its engine goes away.
        DelayedCall::WaitForFrame([] {});
    }
    engine::Engine second;
    int calls = 0;
    DelayedCall::WaitForFrame([&] { ++calls; });
    second.Frame(0.25f);
    EXPECT_EQ(calls, 1);
}

} // namespace
