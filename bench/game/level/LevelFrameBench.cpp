// A headless frame of a shipped level with the hero and ten enemies, standing or with the hero
// swinging its weapon every second, next to the bare physics step of the same world, both in milliseconds, and the
// heap allocations of a whole frame in steady state (the goal is none), also counted apart for
// the frames away from a swipe's start.
#include "bench/support/AllocationCounter.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "game/characters/Enemy.h"
#include "game/economy/items/Weapon.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr float STEP = 0.01f;

void LevelFrame(benchmark::State& state) {
    const bool swinging = state.range(0) != 0;
    engine::Engine engine;
    engine::AssetDatabase db(QUORVEL_CONTENT_DIR);
    engine::Time::SetFixedDeltaTime(STEP);
    auto* inventory = db.Find<Game::Scripts::Runtime::Saving::InventorySave>("saving/InventorySave");
    inventory->SetCurrentWeapon(db.Find<Game::Scripts::Runtime::Items::Weapon>("items/weapons/Sword"));
    db.InstallSceneLoading();
    engine::SceneManager::LoadScene("scenes/levels/Level9.scene.json");
    engine.Frame(STEP);
    // Level 9 has five; five more stand on the far ground.
    const int shipped = int(engine::GameObject::FindObjectsOfType<Game::Characters::Enemy>().size());
    for (int i = shipped; i < 10; ++i)
        db.FindPrefab("characters/prefabs/Enemy")
            ->Instantiate({15.0f + 1.5f * float(i), 0, 0}, engine::Quaternion::Euler(0, -90, 0));
    // One swipe up and right every second, through the pointer as a player gives it.
    const float w = float(engine::Screen::Width()), h = float(engine::Screen::Height());
    const auto swipe = engine::InputState::Drag({w * 0.5f, h * 0.6f}, {w * 0.6f, h * 0.75f}, 3);
    auto frame = [&](uint64_t i) {
        if (swinging && i % 100 == 0) engine::InputState::QueuePointer(swipe);
        engine.Frame(STEP);
    };
    uint64_t i = 0;
    for (; i < 300; ++i)
        frame(i);

    using Clock = std::chrono::steady_clock;
    double frameMs = 0, physicsMs = 0;
    uint64_t frames = 0, allocations = 0, quiet = 0, quietAllocations = 0;
    for (auto _ : state) {
        const uint64_t before = benchsupport::Allocations();
        const auto t0 = Clock::now();
        frame(i++);
        const auto t1 = Clock::now();
        const uint64_t made = benchsupport::Allocations() - before;
        allocations += made;
        // Frames away from a swipe's start (the routine and the queued samples are per swipe).
        if ((i - 1) % 100 > 5) ++quiet, quietAllocations += made;
        engine.onPhysicsStep.Invoke(STEP);
        const auto t2 = Clock::now();
        frameMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        physicsMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++frames;
    }
    state.counters["frame_ms"] = frameMs / double(frames);
    state.counters["physics_ms"] = physicsMs / double(frames);
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    state.counters["allocs_per_quiet_frame"] = double(quietAllocations) / double(quiet);
    state.counters["enemies"] =
        double(engine::GameObject::FindObjectsOfType<Game::Characters::Enemy>().size());
}

} // namespace

// 0: everyone stands (the steady state); 1: the hero swipes every second and fights.
BENCHMARK(LevelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1000);
