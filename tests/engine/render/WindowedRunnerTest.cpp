// The windowed loop on the offscreen driver: platform events reach input and the engine's
// application notifications, and every way out raises the quit notification first.
#include "tests/support/RenderFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/platform/InputState.h"
#include "engine/render/WindowInput.h"
#include "engine/render/WindowedRunner.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Appends application notifications to a log it does not own. The pointer is null until
// AddRecorder sets it and the handlers use it unchecked, so the log must be set before a
// notification arrives.
struct Recorder : Behaviour {
    std::vector<std::string>* log = nullptr;
    void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
};

// Queues the event with SDL; nothing reacts until a runner's next step or run takes it from the
// queue. Events pushed before one step are handled in the order pushed.
void PushWindowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    SDL_PushEvent(&e);
}

struct RunnerTest : ::testing::Test {
    std::vector<std::string> log; // outlives the engine, whose teardown raises the quit notification
    Engine engine;
    void AddRecorder() { GameObject::Create("Recorder").AddComponent<Recorder>().log = &log; }
};

TEST_F(RunnerTest, WindowEventsReachTheApplicationNotifications) {
    QUORVEL_REQUIRE_GL(window, 64, 64);
    AddRecorder();
    WindowedRunner runner(engine, *window);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    runner.Step(0.02f);
    EXPECT_FALSE(Application::IsFocused());
    EXPECT_TRUE(Application::IsPaused());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    runner.Step(0.02f);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    runner.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST_F(RunnerTest, ClosingTheWindowQuitsThroughTheQuitNotification) {
    QUORVEL_REQUIRE_GL(window, 64, 64);
    AddRecorder();
    int quitting = 0;
    auto token = Application::quitting().Add([&] { ++quitting; });
    SDL_Event e{};
    e.type = SDL_QUIT;
    // The quit is already queued when Run starts, so the loop ends before its first frame and
    // reports 0 of the 100 allowed.
    SDL_PushEvent(&e);
    uint64_t ran = WindowedRunner(engine, *window).Run(100);
    // The listener holds a reference to a local counter, while the engine outlives this test body
    // and raises the quit notification in its teardown, so the listener has to go here.
    Application::quitting().Remove(token);
    EXPECT_EQ(ran, 0u);
    EXPECT_EQ(log, std::vector<std::string>{"quit"});
    EXPECT_EQ(quitting, 1);
}

TEST_F(RunnerTest, FrameLimitRendersEachFrameAndEndsWithQuit) {
    QUORVEL_REQUIRE_GL(window, 64, 64);
    AddRecorder();
    rendertest::MakeCamera({0, 0, -5}, {0, 0, 0});
    SceneRenderer renderer(engine, *window);
    // 200 frames a second leaves 5 ms a frame, which keeps the three paced frames short. The
    // setting is static, so it is changed back after the run.
    Application::SetTargetFrameRate(200);
    uint64_t ran = WindowedRunner(engine, *window).Run(3);
    Application::SetTargetFrameRate(-1);
    EXPECT_EQ(ran, 3u);
    EXPECT_EQ(renderer.FramesRendered(), 3u);
    EXPECT_EQ(log, std::vector<std::string>{"quit"});
}

TEST_F(RunnerTest, MouseAndKeysArriveInTheInputState) {
    QUORVEL_REQUIRE_GL(window, 64, 64);
    WindowedRunner runner(engine, *window);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10, e.button.y = 4; // from the top
    SDL_PushEvent(&e);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    k.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&k);
    runner.Step(0.02f);
    // A reference, not a copy: the checks after the second step read the new frame through it.
    const WindowInput& in = WindowInput::Current();
    EXPECT_TRUE(in.mouse.pressed);
    // SDL counts y down from the top, so 4 in a window 64 high becomes 64 - 4 = 60.
    EXPECT_EQ(in.mouse.position, Vector2(10, 60)) << "origin at the bottom-left";
    EXPECT_TRUE(in.keyboard.Pressed(Key::Escape));
    // What the game reads: the engine's input state, latched at the frame start.
    EXPECT_TRUE(InputState::PointerDown());
    EXPECT_EQ(InputState::PointerPosition(), Vector2(10, 60));
    EXPECT_TRUE(InputState::GetKeyDown(KeyCode::Escape));
    // No event is pushed for this step, so the press edge goes while the button, not yet lifted,
    // stays held.
    runner.Step(0.02f);
    EXPECT_FALSE(in.mouse.pressed);
    EXPECT_TRUE(in.mouse.down);
    EXPECT_TRUE(InputState::PointerHeld());
    EXPECT_FALSE(InputState::PointerDown());
}

void PushButton(bool down, int x = 10, int y = 4) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x, e.button.y = y;
    SDL_PushEvent(&e);
}

// SDL gives finger positions as fractions of the window, so 0.5 lands on 32 of 64 pixels. The down
// and the up carry the same finger id, which ties the lift to its press.
void PushFinger(bool down, float x, float y) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x, e.tfinger.y = y;
    SDL_PushEvent(&e);
}

// Presses and lifts shorter than a frame reach the game edge by edge.
TEST_F(RunnerTest, EveryPressAndLiftWithinAFrameArrives) {
    QUORVEL_REQUIRE_GL(window, 64, 64);
    WindowInput::Current() = WindowInput{}; // no button left down by an earlier test
    WindowedRunner runner(engine, *window);
    struct Expect {
        bool down, up, held;
    };
    auto expect = [](Expect e, const char* what) {
        EXPECT_EQ(InputState::PointerDown(), e.down) << what;
        EXPECT_EQ(InputState::PointerUp(), e.up) << what;
        EXPECT_EQ(InputState::PointerHeld(), e.held) << what;
    };
    PushButton(true);
    // Both edges must survive the step although the button is already up when the frame reads it.
    PushButton(false);
    runner.Step(0.02f);
    expect({true, true, false}, "a click within one frame");
    PushButton(true);
    runner.Step(0.02f);
    expect({true, false, true}, "held");
    PushButton(false);
    PushButton(true, 30, 20);
    runner.Step(0.02f);
    expect({true, true, true}, "lifted and pressed again");
    // The later press decides the position: x 30, and y 64 - 20 = 44.
    EXPECT_EQ(InputState::PointerPosition(), Vector2(30, 44));
    PushButton(false);
    runner.Step(0.02f);
    // The first step takes the lift and the second has no events, so the tap's edges below cannot
    // be left over from the mouse.
    runner.Step(0.02f);
    PushFinger(true, 0.5f, 0.5f);
    PushFinger(false, 0.5f, 0.5f);
    runner.Step(0.02f);
    expect({true, true, false}, "a tap within one frame");
    EXPECT_EQ(InputState::PointerPosition(), Vector2(32, 32));
}

} // namespace
