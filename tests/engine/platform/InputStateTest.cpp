/*
 * Checks that pointer and key input becomes visible only when an engine frame latches it, and that
 * down and up last a single frame while held persists. Each test feeds input, runs a frame and
 * reads the flags. Input arrives as a state set directly, as a queue of pointer samples or as key
 * events. The state is static, so the last test makes sure that nothing passes from one engine to
 * the next.
 */
#include "engine/platform/InputState.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>

using engine::InputState;
using engine::KeyCode;
using engine::Vector2;

namespace {

// One frame's pointer flags. Pointer() and the drag table fill them by position, so the member
// order matters.
struct Frame {
    bool down, held, up;
};

Frame Pointer() {
    return {InputState::PointerDown(), InputState::PointerHeld(), InputState::PointerUp()};
}

class InputStateTest : public ::testing::Test {
protected:
    engine::Engine engine;
};

TEST_F(InputStateTest, FedStateIsLatchedAtTheNextFrameStart) {
    InputState::SetPointer({10, 20}, true);
    EXPECT_FALSE(InputState::PointerHeld()) << "nothing changes before the frame latches it";
    engine.Frame(0.02f);
    Frame f = Pointer();
    EXPECT_TRUE(f.down && f.held && !f.up);
    EXPECT_EQ(InputState::PointerPosition(), Vector2(10, 20));
    // With no new input the pointer stays held, but down must clear after its one frame.
    engine.Frame(0.02f);
    f = Pointer();
    EXPECT_TRUE(!f.down && f.held && !f.up);
    InputState::SetPointer({12, 20}, false);
    engine.Frame(0.02f);
    f = Pointer();
    EXPECT_TRUE(!f.down && !f.held && f.up);
    engine.Frame(0.02f);
    f = Pointer();
    EXPECT_TRUE(!f.down && !f.held && !f.up);
}

TEST_F(InputStateTest, TapShorterThanAFrameIsNotLost) {
    InputState::SetPointer({5, 5}, true);
    // Press and release both arrive before any frame. The next frame must report both edges,
    // though the pointer is already up again and held is false.
    InputState::SetPointer({5, 5}, false);
    engine.Frame(0.02f);
    Frame f = Pointer();
    EXPECT_TRUE(f.down && !f.held && f.up);
}

TEST_F(InputStateTest, ScriptedDragPlaysOneSamplePerFrame) {
    InputState::QueuePointer(InputState::Drag({0, 0}, {30, 60}, 3));
    // Three steps make five samples: the press at the start, three moves and the release.
    EXPECT_EQ(InputState::QueuedPointerSamples(), 5u);
    // Each move covers a third of the way, (10, 20) at a time. The release repeats the end
    // position, so the last two rows differ only in their flags.
    const struct {
        Vector2 position;
        Frame frame;
    } expected[] = {
        {{0, 0}, {true, true, false}},    {{10, 20}, {false, true, false}}, {{20, 40}, {false, true, false}},
        {{30, 60}, {false, true, false}}, {{30, 60}, {false, false, true}},
    };
    for (const auto& e : expected) {
        // Takes one sample from the queue, so five frames empty it.
        engine.Frame(0.02f);
        Frame f = Pointer();
        // The positions in between are computed in floating point, so they are compared with a
        // tolerance.
        EXPECT_TRUE(Vector2::Approximately(InputState::PointerPosition(), e.position));
        EXPECT_EQ(f.down, e.frame.down);
        EXPECT_EQ(f.held, e.frame.held);
        EXPECT_EQ(f.up, e.frame.up);
    }
    EXPECT_EQ(InputState::QueuedPointerSamples(), 0u);
}

TEST_F(InputStateTest, KeysReportDownHeldAndUp) {
    InputState::PushKey(KeyCode::Space, true);
    engine.Frame(0.02f);
    EXPECT_TRUE(InputState::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(InputState::GetKey(KeyCode::Space));
    EXPECT_FALSE(InputState::GetKey(KeyCode::A));
    // The key is not pushed again: it stays held until a release arrives, and only the down flag
    // goes.
    engine.Frame(0.02f);
    EXPECT_FALSE(InputState::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(InputState::GetKey(KeyCode::Space));
    InputState::PushKey(KeyCode::Space, false);
    engine.Frame(0.02f);
    EXPECT_TRUE(InputState::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(InputState::GetKey(KeyCode::Space));
    EXPECT_FALSE(InputState::GetKey(KeyCode::Count)) << "out-of-range keys read as up";
}

TEST(InputStateEngines, ANewEngineStartsClean) {
    {
        // This engine ends with the pointer and a key still pressed, which is the state the second
        // one must not see.
        engine::Engine first;
        InputState::SetPointer({1, 1}, true);
        InputState::PushKey(KeyCode::Escape, true);
        first.Frame(0.02f);
        ASSERT_TRUE(InputState::PointerHeld());
    }
    engine::Engine second;
    InputState::EnsureInstalled();
    EXPECT_FALSE(InputState::PointerHeld());
    EXPECT_FALSE(InputState::GetKey(KeyCode::Escape));
    InputState::SetPointer({2, 2}, true);
    second.Frame(0.02f);
    EXPECT_TRUE(InputState::PointerDown()) << "the second engine's frames latch input too";
}

} // namespace
