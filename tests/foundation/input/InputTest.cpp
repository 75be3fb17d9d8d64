/*
 * Feeds scripted pointer positions through engine frames and checks what Input makes of them:
 * positions and deltas in viewport units, press and release states, and swipe tests against a
 * threshold. Step is the usual path, setting the raw pointer and then running one frame in which
 * Input refreshes. Input, InputState and Screen are used through static calls, so the fixture sets
 * the size and threshold before each test and restores the size afterwards.
 */
#include "foundation/input/Input.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

using engine::InputState;
using engine::Vector2;
using quorvel::Runtime::Input;

namespace {

// A 1000 x 500 screen, so one pixel is 0.001 of the width and 0.002 of the height.
class InputTest : public ::testing::Test {
protected:
    InputTest() {
        engine::Screen::SetSize(1000, 500);
        Input::EnsureCreated();
        // The threshold is static and would otherwise carry over from whichever test changed it
        // last.
        Input::SetSwipeThreshold(Input::SWIPE_THRESHOLD);
    }
    // The screen size is not owned by the fixture, so it is put back for tests that count on the
    // default.
    ~InputTest() override {
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    }

    // The pointer has to be set before the frame, since the refresh during that frame is what
    // picks it up.
    void Step(Vector2 pixels, bool pressed) {
        InputState::SetPointer(pixels, pressed);
        engine.Frame(0.02f);
    }

    engine::Engine engine;
};

TEST_F(InputTest, SwipeThresholdsMeasureTheLastFramesMovement) {
    struct Case {
        const char* what;
        Vector2 move; // pixels moved in the measured frame
        float threshold;
        bool horizontal, vertical, right, left, up, bottom;
    };
    // Moves are in pixels and thresholds in fractions of the screen: 20 pixels are 20 / 1000 =
    // 0.02 across but 20 / 500 = 0.04 upwards, and 9 pixels across are 0.009, just below 0.01.
    const Case cases[] = {
        {"held still", {0, 0}, 0.01f, false, false, false, false, false, false},
        {"0.02 of the width to the right", {20, 0}, 0.01f, true, false, true, false, false, false},
        {"0.02 of the width to the left", {-20, 0}, 0.01f, true, false, false, true, false, false},
        {"just under the threshold", {9, 0}, 0.01f, false, false, false, false, false, false},
        {"up by 0.04 of the height", {0, 20}, 0.01f, false, true, false, false, true, false},
        {"down by 0.04 of the height", {0, -20}, 0.01f, false, true, false, false, false, true},
        // The direction tests compare with the unclamped threshold: 1.1 < 5 reads as "left".
        {"a threshold above 1 is clamped", {1100, 0}, 5.0f, true, false, false, true, false, false},
        {"a larger threshold", {20, 0}, 0.05f, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The first step is the press frame, which never counts as a swipe. The second holds
        // still, so the third step alone supplies the movement being measured.
        Step({500, 250}, true);
        Step({500, 250}, true);
        Step(Vector2(500, 250) + c.move, true);
        EXPECT_EQ(Input::HorizontalSwipe(c.threshold), c.horizontal) << c.what;
        EXPECT_EQ(Input::VerticalSwipe(c.threshold), c.vertical) << c.what;
        EXPECT_EQ(Input::RightSwipe(c.threshold), c.right) << c.what;
        EXPECT_EQ(Input::LeftSwipe(c.threshold), c.left) << c.what;
        EXPECT_EQ(Input::UpSwipe(c.threshold), c.up) << c.what;
        EXPECT_EQ(Input::BottomSwipe(c.threshold), c.bottom) << c.what;
        // Releasing and then resting unpressed makes the next case begin with a real press;
        // without it, its first step would be a held frame with a large jump.
        Step(Vector2(500, 250) + c.move, false);
        Step({0, 0}, false);
    }
}

TEST_F(InputTest, ThePressFrameNeverSwipes) {
    Step({0, 0}, false);
    Step({900, 400}, true); // lands far from where the pointer was
    EXPECT_TRUE(Input::PointerPressed());
    // The delta itself is still reported, 900 / 1000 = 0.9 of the width, so the swipe tests must
    // be refusing because of the press and not for lack of movement.
    EXPECT_GT(Input::pointerDelta().x, 0.5f);
    EXPECT_FALSE(Input::HorizontalSwipe());
    // Even a threshold of 0 does not let the press frame through.
    EXPECT_FALSE(Input::Swipe({1, 1, 0}, 0));
    Step({950, 400}, true);
    EXPECT_TRUE(Input::RightSwipe()) << "the next held frame does";
    // The pointer moves another 0.04 of the width here, but it is no longer held.
    Step({990, 400}, false);
    EXPECT_FALSE(Input::HorizontalSwipe()) << "nor does the release frame";
}

TEST_F(InputTest, RefreshFollowsThePointerInViewportUnits) {
    Step({250, 125}, true);
    EXPECT_TRUE(Vector2::Approximately(Input::pointerPosition(), {0.25f, 0.25f}));
    // The offset is doubled so that the screen edges lie at -1 and 1: (0.25 - 0.5) x 2 = -0.5.
    EXPECT_TRUE(Vector2::Approximately(Input::pointerOffsetFromCenter(), {-0.5f, -0.5f}));
    EXPECT_TRUE(Vector2::Approximately(Input::lastPointerSwipedPosition(), {0.25f, 0.25f}));
    EXPECT_FALSE(Input::pointerPressedLastFrame());

    Step({500, 250}, true);
    EXPECT_TRUE(Vector2::Approximately(Input::pointerDelta(), {0.25f, 0.25f}));
    EXPECT_TRUE(Vector2::Approximately(Input::pointerSwipeDelta(), {0.25f, 0.25f}));
    EXPECT_TRUE(Vector2::Approximately(Input::pointerOffsetFromCenter(), {0, 0}));
    EXPECT_TRUE(Input::pointerPressedLastFrame());
    EXPECT_EQ(Input::pointerScreenPosition(), Vector2(500, 250));

    // The two deltas part ways on release: pointerDelta still reports the 100 pixels as 0.1, while
    // pointerSwipeDelta drops to zero.
    Step({600, 250}, false);
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_EQ(Input::pointerSwipeDelta(), Vector2::Zero()) << "a release clears the swipe delta";
    EXPECT_TRUE(Vector2::Approximately(Input::pointerDelta(), {0.1f, 0}));

    EXPECT_EQ(Input::ViewportPointToScreen({0.5f, 1}), Vector2(500, 500));
    EXPECT_EQ(Input::ScreenPointToViewport({100, 100}), Vector2(0.1f, 0.2f));
}

TEST_F(InputTest, ScriptedDragSwipesLikeAPerson) {
    // The drag covers 300 pixels in 3 moves of 100. Five frames are enough for the press, the
    // three moves and the release, of which only the moves count.
    InputState::QueuePointer(InputState::Drag({100, 250}, {400, 250}, 3));
    int swipes = 0;
    for (int i = 0; i < 5; ++i) {
        engine.Frame(0.02f);
        swipes += Input::RightSwipe();
    }
    EXPECT_EQ(swipes, 3) << "every held frame after the press moved 0.1 of the width";
}

TEST_F(InputTest, TheInputObjectSurvivesSceneLoadsAndIsUnique) {
    // The fixture has already called this once, so a second call must find the existing object and
    // not add another.
    Input::EnsureCreated();
    auto* go = engine::GameObject::Find("input");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->scene().Name(), "DontDestroyOnLoad");
    int count = 0;
    // Roots are counted by name over all loaded scenes, because Find returns a single object and
    // would hide a duplicate.
    engine::GameObject::ForEachLoadedRoot([&](engine::GameObject& root) { count += root.Name() == "input"; });
    EXPECT_EQ(count, 1);
}

} // namespace
