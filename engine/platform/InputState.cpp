/*
 * Buffers pointer and key input between frames and turns it into one steady picture per frame.
 * Device calls change only the fed half of the shared `g_state`; `Refresh`, run by the engine's
 * `onInputRefresh`, copies that half to the latched half, which the getters read. Feeding and
 * reading both go through `EnsureInstalled` first, so the first use under a new engine wipes the
 * state and subscribes the latch.
 */
#include "engine/platform/InputState.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

namespace engine {
namespace {

constexpr int KEY_COUNT = static_cast<int>(KeyCode::Count);

struct Edges {
    bool held = false, down = false, up = false;
};

struct State {
    // Fed by devices since the last latch.
    Vector2 fedPosition;
    Edges fedPointer;
    std::array<Edges, KEY_COUNT> fedKeys{};
    std::deque<PointerSample> script;
    // Latched at the frame start.
    Vector2 position;
    Edges pointer;
    std::array<Edges, KEY_COUNT> keys{};
};

State g_state;
// The latch of one engine run; a new engine installs afresh.
struct InputRun {
    Subscription refresh;
};
EngineLocal<InputRun> g_run;

// Edges are raised only on a change, so repeated "held" events give one `down`. They add up until
// the next latch: a press and release between two frames leaves `down` and `up` both true with
// `held` false.
void Feed(Edges& e, bool held) {
    if (held && !e.held) e.down = true;
    if (!held && e.held) e.up = true;
    e.held = held;
}

// `held` stays in the fed half because it is a level, while the edges are cleared there so each
// one is reported for a single frame.
void Latch(Edges& latched, Edges& fed) {
    latched.held = fed.held;
    latched.down = fed.down;
    latched.up = fed.up;
    fed.down = fed.up = false;
}

// Guards the array lookups: zero, negative values and `Count` or above are refused, so pushes of
// them are ignored and reads give false.
bool ValidKey(KeyCode key) {
    int k = static_cast<int>(key);
    return k > 0 && k < KEY_COUNT;
}

} // namespace

void InputState::EnsureInstalled() {
    if (!Engine::Exists()) return;
    InputRun& run = g_run.Get();
    if (run.refresh) return;
    // The wipe comes before the subscription, so anything fed while no engine existed is dropped
    // here.
    g_state = State{};
    run.refresh = Engine::Current().onInputRefresh.Subscribe([] { Refresh(); });
}

void InputState::Reset() {
    g_state = State{};
}

void InputState::SetPointer(Vector2 pixelPosition, bool pressed) {
    EnsureInstalled();
    g_state.fedPosition = pixelPosition;
    Feed(g_state.fedPointer, pressed);
}

void InputState::SetPointerPosition(Vector2 pixelPosition) {
    EnsureInstalled();
    g_state.fedPosition = pixelPosition;
}

void InputState::PushKey(KeyCode key, bool down) {
    EnsureInstalled();
    if (ValidKey(key)) Feed(g_state.fedKeys[static_cast<int>(key)], down);
}

void InputState::QueuePointer(std::span<const PointerSample> samples) {
    EnsureInstalled();
    g_state.script.insert(g_state.script.end(), samples.begin(), samples.end());
}

size_t InputState::QueuedPointerSamples() {
    return g_state.script.size();
}

// With `frames` 2, from x 0 to x 10, the samples are 0, 5 and 10 pressed, then 10 released. With
// `frames` 0 the loop and its division are skipped, leaving a press and a release.
std::vector<PointerSample> InputState::Drag(Vector2 from, Vector2 to, int frames) {
    std::vector<PointerSample> out;
    out.push_back({from, true});
    for (int i = 1; i <= frames; ++i)
        out.push_back(
            {Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(frames)), true});
    out.push_back({to, false});
    return out;
}

void InputState::Refresh() {
    State& s = g_state;
    // One sample is taken per frame and goes through `Feed` before the latch, so its edges show
    // this same frame. It overrides the position a device fed, and the last sample's state stays
    // once the script runs out.
    if (!s.script.empty()) {
        PointerSample sample = s.script.front();
        s.script.pop_front();
        s.fedPosition = sample.position;
        Feed(s.fedPointer, sample.pressed);
    }
    s.position = s.fedPosition;
    Latch(s.pointer, s.fedPointer);
    for (int k = 0; k < KEY_COUNT; ++k)
        Latch(s.keys[k], s.fedKeys[k]);
}

Vector2 InputState::PointerPosition() {
    EnsureInstalled();
    return g_state.position;
}

bool InputState::PointerDown() {
    EnsureInstalled();
    return g_state.pointer.down;
}

bool InputState::PointerHeld() {
    EnsureInstalled();
    return g_state.pointer.held;
}

bool InputState::PointerUp() {
    EnsureInstalled();
    return g_state.pointer.up;
}

bool InputState::GetKeyDown(KeyCode key) {
    EnsureInstalled();
    return ValidKey(key) && g_state.keys[static_cast<int>(key)].down;
}

bool InputState::GetKey(KeyCode key) {
    EnsureInstalled();
    return ValidKey(key) && g_state.keys[static_cast<int>(key)].held;
}

bool InputState::GetKeyUp(KeyCode key) {
    EnsureInstalled();
    return ValidKey(key) && g_state.keys[static_cast<int>(key)].up;
}

} // namespace engine
