// The debug button panel: its layout in reference pixels, the toggles (key, three fingers with the
// hold-off), child panels, pressing buttons, and drawing and clicking through the debug GUI.
#include "game/ui/other/DemoHelperBase.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/debugui/DebugGui.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/WindowInput.h"
#include "tests/support/RenderFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Game::Scripts::Runtime::UI::DemoHelperBase;

namespace {

// Each button action writes to a counter here or fails on purpose, so a test can tell a press that
// ran from one that did nothing. The actions capture this, so the counters are read from the same
// component that was pressed.
class TestPanel : public DemoHelperBase {
public:
    int pressed = 0;
    int drawn = 0;

protected:
    // The order matters to the tests: begin() is taken to be "count" and the one after it "wide".
    // The null action and the throwing one are the two odd cases Press has to get through.
    void AddButtons(ButtonsMenu& buttons) override {
        buttons.AddButton(0, 0, "count", [this] { ++pressed; });
        buttons.AddButton(2, 1, "wide", nullptr);
        buttons.AddButton(1, 0, "throws", [] { throw std::runtime_error("broken"); });
    }
    void OnDraw() override { ++drawn; }
};

struct PanelTest : ::testing::Test {
    engine::Engine engine;
    TestPanel* panel = nullptr;

    // Input, window touches and screen size are reached through static calls and outlive a test,
    // so they are set before the panel exists. 1080x1920 is the size at which reference pixels and
    // screen pixels are the same.
    void SetUp() override {
        engine::InputState::Reset();
        engine::WindowInput::Current() = engine::WindowInput{};
        engine::Screen::SetSize(1080, 1920);
        panel = &engine::GameObject::Create("Panel").AddComponent<TestPanel>();
        Frame();
    }
    void TearDown() override { engine::WindowInput::Current() = engine::WindowInput{}; }
    void Frame() { engine.Frame(1.0f / 60); }
    // As the window would report them: fingers put down or lifted, seen from the next frame.
    void Fingers(int count) {
        engine::WindowInput& input = engine::WindowInput::Current();
        // All three slots are written each time, so Fingers(2) after Fingers(3) lifts the third
        // finger. A count above three adds nothing.
        for (int i = 0; i < 3; ++i)
            input.Touch(i, i < count, {100.0f + 50 * i, 100});
        input.BeginFrame();
    }
    // The key is down for one frame and up for the next, so calling this twice gives two separate
    // presses.
    void PressKey(engine::KeyCode key) {
        engine::InputState::PushKey(key, true);
        Frame();
        engine::InputState::PushKey(key, false);
        Frame();
    }
};

} // namespace

TEST_F(PanelTest, ButtonRectanglesScaleWithTheScreen) {
    struct Case {
        int width, height;
        // At 540x960 both axes halve: 280, 100, 120, 60 become 140, 50, 60, 30 and the font goes
        // from 16 to 8. At 1080x960 only Y halves, and the font takes the mean of 1 and 0.5: 16 *
        // 0.75 = 12.
        engine::Rect rect; // of the button at column 2, row 1
        int fontSize;
    } cases[] = {
        {1080, 1920, {280, 100, 120, 60}, 16},
        {540, 960, {140, 50, 60, 30}, 8},
        {1080, 960, {280, 50, 120, 30}, 12}, // X and Y scale on their own; the font by the mean
    };
    const DemoHelperBase::Button& wide = *std::next(panel->Buttons().begin(), 1);
    EXPECT_EQ(panel->GetButtonRect(wide).x, 280);
    EXPECT_EQ(panel->GetButtonRect(wide).YMax(), 160);
    // GetButtonRect stays in reference pixels; FormatRect and ButtonFontSize follow the current
    // screen, so the size is set before they are called.
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.width, c.height);
        const engine::Rect r = panel->FormatRect(panel->GetButtonRect(wide));
        EXPECT_FLOAT_EQ(r.x, c.rect.x) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(r.y, c.rect.y) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(r.width, c.rect.width) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(r.height, c.rect.height) << c.width << "x" << c.height;
        EXPECT_EQ(panel->ButtonFontSize(), c.fontSize) << c.width << "x" << c.height;
    }
}

TEST_F(PanelTest, StartsHiddenAndTheBackQuoteKeyToggles) {
    EXPECT_FALSE(panel->Drawing());
    PressKey(engine::KeyCode::BackQuote);
    EXPECT_TRUE(panel->Drawing());
    PressKey(engine::KeyCode::A);
    EXPECT_TRUE(panel->Drawing());
    PressKey(engine::KeyCode::BackQuote);
    EXPECT_FALSE(panel->Drawing());
}

TEST_F(PanelTest, ThreeFingersToggleOnceAndHeldFingersWaitTwentyFrames) {
    Fingers(2);
    Frame();
    EXPECT_FALSE(panel->Drawing()) << "two fingers are a pinch, not a toggle";
    Fingers(3);
    Frame();
    EXPECT_TRUE(panel->Drawing());
    // The frame that toggled is not counted: the panel must stay shown for the whole hold-off
    // after it, and the very next frame flips it.
    for (int i = 0; i < DemoHelperBase::MULTITOUCH_HOLD_OFF_FRAMES; ++i) {
        Frame();
        ASSERT_TRUE(panel->Drawing()) << "flickered after " << i + 1 << " held frames";
    }
    Frame();
    EXPECT_FALSE(panel->Drawing()) << "fingers still down after the hold-off toggle again";
    // With no finger down, thirty more frames must change nothing: an expired hold-off alone is no
    // toggle.
    Fingers(0);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FALSE(panel->Drawing());
}

TEST_F(PanelTest, ChildPanelsShowAndHideWithTheirParent) {
    auto& child = engine::GameObject::Create("Child").AddComponent<TestPanel>();
    Frame();
    // The panel is listed as its own child too. Were it flipped a second time through that list,
    // it would end up hidden again and the first check after the toggle would fail.
    panel->SetChilds({engine::Ref<DemoHelperBase>(&child), engine::Ref<DemoHelperBase>(panel)});
    child.SetDrawing(true);
    panel->ToggleDrawing();
    EXPECT_TRUE(panel->Drawing());
    EXPECT_TRUE(child.Drawing());
    panel->ToggleDrawing();
    EXPECT_FALSE(child.Drawing()) << "a child takes the parent's value, it does not flip on its own";
}

TEST_F(PanelTest, PressingRunsTheButtonsActionAndSurvivesABrokenOne) {
    // Has to exist before the presses, as the throwing button's message is looked up in it.
    engine::LogCapture log;
    EXPECT_TRUE(panel->Press("count"));
    EXPECT_EQ(panel->pressed, 1);
    EXPECT_TRUE(panel->Press("wide")) << "a button without an action is still a button";
    EXPECT_FALSE(panel->Press("missing"));
    // Press tells whether a button of that name exists, not whether its action succeeded; the
    // exception ends up in the log with the button's name.
    EXPECT_TRUE(panel->Press("throws"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Debug button 'throws' failed: broken"));
    ASSERT_EQ(panel->Buttons().Count(), 3u);
    EXPECT_EQ(panel->Buttons().begin()->name, "count") << "buttons keep the order they were added in";
}

TEST_F(PanelTest, DrawsOverTheFrameAndAClickRunsTheButton) {
    constexpr int W = 270, H = 480;
    QUORVEL_REQUIRE_GL(window, W, H);
    engine::Screen::SetSize(W, H);
    engine::SceneRenderer renderer(engine, *window, false);
    engine::DebugGui gui(*window);
    // The GUI is rendered after the scene and before the pixels are read, so the picture holds
    // both with the panel on top.
    auto frame = [&] {
        Frame();
        renderer.Render();
        gui.Render();
        return window->ReadPixels();
    };
    const engine::Rect r = panel->FormatRect(panel->GetButtonRect(*panel->Buttons().begin()));
    // Counted from the top, as the picture is read; the pointer counts from the bottom, hence H -
    // cy for the tap.
    const int cx = int(r.x + r.width / 2), cy = int(r.y + r.height / 2);
    const engine::Color32 hidden = frame().Pixel(cx, cy);
    EXPECT_EQ(panel->drawn, 0) << "a hidden panel draws nothing";

    panel->SetDrawing(true);
    frame();
    const engine::Color32 shown = frame().Pixel(cx, cy);
    EXPECT_GT(panel->drawn, 0);
    EXPECT_TRUE(shown.r != hidden.r || shown.g != hidden.g || shown.b != hidden.b) << "no button drawn";

    // The engine's pointer (origin bottom-left) presses and lifts on the button.
    engine::InputState::QueuePointer(engine::InputState::Tap({float(cx), float(H - cy)}));
    // The press and the lift are spread over frames, and together they must count as one click.
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(panel->pressed, 1);
}
