/*
 * Keeps one shared record of the pointer, g_state, refreshed through the engine's input event and
 * read by the getters and swipe tests. The pointer questions first make sure the "input" object
 * exists, whose component holds the subscription that drives Refresh. The pressed, pressing and up
 * questions ask the device state directly, while viewport positions and deltas come from the last
 * refresh. Key questions are passed straight on and create nothing.
 */
#include "foundation/input/Input.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"

#include <algorithm>

namespace quorvel::Runtime {

using engine::Vector2;
using engine::Vector3;

namespace {

struct State {
    Vector2 lastPointerSwipedPosition;
    float swipeThreshold = Input::SWIPE_THRESHOLD;
    Vector2 lastPointerPosition;
    Vector2 pointerDelta;
    Vector2 pointerSwipeDelta;
    bool pointerPressedLastFrame = false;
    bool pointerHeld = false; // at the last refresh
    Vector2 pointerOffsetFromCenter;
    Vector2 pointerPosition;
};
State g_state;

} // namespace

// The "input" object's component: refreshes Input at every frame start, after the devices latch.
class InputRefresher final : public engine::Behaviour {
protected:
    void Awake() override {
        engine::InputState::EnsureInstalled();
        // The token is kept in the component so that OnDestroy can reset it and Refresh stops
        // being called along with the object.
        _refresh = engine::Engine::Current().onInputRefresh.Subscribe([] { Input::Refresh(); });
    }
    void OnDestroy() override { _refresh.Reset(); }

private:
    engine::Subscription _refresh;
};

namespace {
engine::Ref<InputRefresher> g_refresher;
}

void Input::EnsureCreated() {
    // Without an engine nothing is created, and callers read the state as it stands.
    if (g_refresher || !engine::Engine::Exists()) return;
    // A new object starts from a blank state, which also puts the swipe threshold back to
    // SWIPE_THRESHOLD; a custom threshold has to be set after this.
    g_state = State{};
    auto& go = engine::GameObject::Create("input");
    engine::Object::DontDestroyOnLoad(&go);
    g_refresher = &go.AddComponent<InputRefresher>();
}

void Input::Refresh() {
    State& s = g_state;
    const bool held = engine::InputState::PointerHeld();
    // Copied before pointerHeld is replaced at the end, so it tells of the refresh before.
    s.pointerPressedLastFrame = s.pointerHeld;
    s.pointerPosition = ScreenPointToViewport(engine::InputState::PointerPosition());
    // Needs the previous refresh's position, so lastPointerPosition is updated only further down;
    // once Refresh is done it equals pointerPosition.
    s.pointerDelta = s.pointerPosition - s.lastPointerPosition;
    if (engine::InputState::PointerDown()) {
        s.lastPointerSwipedPosition = s.pointerPosition;
    } else if (held) {
        // The swipe origin moves along on each held frame, so this is one frame's movement and not
        // the whole drag: x at 0.2, 0.3, 0.35 gives 0.1, then 0.05.
        s.pointerSwipeDelta = s.pointerPosition - s.lastPointerSwipedPosition;
        s.lastPointerSwipedPosition = s.pointerPosition;
    } else if (engine::InputState::PointerUp()) {
        s.pointerSwipeDelta = Vector2::Zero();
    }
    s.lastPointerPosition = s.pointerPosition;
    // Maps 0..1 to −1..1 with the screen centre at 0: x 0.75 gives 0.5.
    s.pointerOffsetFromCenter = 2.0f * s.pointerPosition - Vector2::One();
    s.pointerHeld = held;
}

bool Input::PointerPressed() {
    EnsureCreated();
    return engine::InputState::PointerDown();
}

bool Input::PointerPressing() {
    EnsureCreated();
    return engine::InputState::PointerHeld();
}

bool Input::PointerUp() {
    EnsureCreated();
    return engine::InputState::PointerUp();
}

Vector2 Input::pointerScreenPosition() {
    EnsureCreated();
    return engine::InputState::PointerPosition();
}

Vector2 Input::ScreenPointToViewport(Vector2 p) {
    return {p.x / static_cast<float>(engine::Screen::Width()),
            p.y / static_cast<float>(engine::Screen::Height())};
}

Vector2 Input::ViewportPointToScreen(Vector2 p) {
    return {p.x * static_cast<float>(engine::Screen::Width()),
            p.y * static_cast<float>(engine::Screen::Height())};
}

bool Input::Swipe(Vector3 axis, float threshold) {
    EnsureCreated();
    threshold = std::clamp(threshold, 0.0f, 1.0f);
    if (!g_state.pointerPressedLastFrame || !PointerPressing()) return false;
    // An axis weight of 0 drops that direction; the sign of a weight is lost in the magnitude.
    const Vector3 weighted(axis.x * g_state.pointerDelta.x, axis.y * g_state.pointerDelta.y, 0);
    return weighted.Magnitude() > threshold;
}

bool Input::HorizontalSwipe(float threshold) {
    return Swipe(Vector3::Right(), threshold);
}

bool Input::VerticalSwipe(float threshold) {
    return Swipe(Vector3::Up(), threshold);
}

bool Input::UpSwipe(float threshold) {
    return VerticalSwipe(threshold) && g_state.pointerDelta.y > threshold;
}

bool Input::BottomSwipe(float threshold) {
    // The length test has already passed, so only a downward move is left below the threshold:
    // with 0.01, −0.02 passes, while 0.005 fails the length test.
    return VerticalSwipe(threshold) && g_state.pointerDelta.y < threshold;
}

bool Input::RightSwipe(float threshold) {
    return HorizontalSwipe(threshold) && g_state.pointerDelta.x > threshold;
}

bool Input::LeftSwipe(float threshold) {
    return HorizontalSwipe(threshold) && g_state.pointerDelta.x < threshold;
}

bool Input::GetKeyDown(engine::KeyCode key) {
    return engine::InputState::GetKeyDown(key);
}

bool Input::GetKey(engine::KeyCode key) {
    return engine::InputState::GetKey(key);
}

bool Input::GetKeyUp(engine::KeyCode key) {
    return engine::InputState::GetKeyUp(key);
}

float Input::swipeThreshold() {
    return g_state.swipeThreshold;
}

void Input::SetSwipeThreshold(float threshold) {
    g_state.swipeThreshold = threshold;
}

// Each getter answers from the last refresh; a call that itself creates the object reads the blank
// state until Refresh first runs.
#define QUORVEL_INPUT_GETTER(T, name)                                                                        \
    T Input::name() {                                                                                        \
        EnsureCreated();                                                                                     \
        return g_state.name;                                                                                 \
    }
QUORVEL_INPUT_GETTER(Vector2, lastPointerSwipedPosition)
QUORVEL_INPUT_GETTER(Vector2, lastPointerPosition)
QUORVEL_INPUT_GETTER(Vector2, pointerDelta)
QUORVEL_INPUT_GETTER(Vector2, pointerSwipeDelta)
QUORVEL_INPUT_GETTER(bool, pointerPressedLastFrame)
QUORVEL_INPUT_GETTER(Vector2, pointerOffsetFromCenter)
QUORVEL_INPUT_GETTER(Vector2, pointerPosition)
#undef QUORVEL_INPUT_GETTER

} // namespace quorvel::Runtime
