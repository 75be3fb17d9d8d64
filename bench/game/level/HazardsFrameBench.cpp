// A headless frame of the level with every kind of hazard (spinning saw, press riding its tween,
// barrels, a wall, a bobbing key, screen-edge pointers) once it has settled: milliseconds and heap
// allocations per frame (the goal is none).
#include "bench/support/AllocationCounter.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr float STEP = 0.01f;

void HazardsFrame(benchmark::State& state) {
    engine::Engine engine;
    engine::AssetDatabase db(QUORVEL_CONTENT_DIR);
    engine::Time::SetFixedDeltaTime(STEP);
    db.InstallSceneLoading();
    engine::SceneManager::LoadScene("scenes/levels/Level15.scene.json");
    for (int i = 0; i < 300; ++i)
        engine.Frame(STEP);
    double ms = 0;
    uint64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        const uint64_t before = benchsupport::Allocations();
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(STEP);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        allocations += benchsupport::Allocations() - before;
        ++frames;
    }
    state.counters["frame_ms"] = ms / double(frames);
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
}

} // namespace

BENCHMARK(HazardsFrame)->Unit(benchmark::kMillisecond)->Iterations(1000);
