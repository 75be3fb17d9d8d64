// 1,000 running tweens ticked per frame, and the heap allocations per steady-state frame.
#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

namespace {

// Starts four endless tweens on each of 250 objects, 1,000 in all, and times whole engine frames
// while counting heap allocations. One frame runs before the count is taken, so what the first
// update allocates is left out.
void BM_ThousandTweensPerFrame(benchmark::State& state) {
    engine::Engine engine;
    float sink = 0;
    for (int i = 0; i < 250; ++i) {
        auto& go = engine::GameObject::Create("Tweened");
        engine::Tweens::MoveLocal(go, {1, 2, 3}, 1.0f).SetLoopPingPong().SetEase(engine::Ease::InOutQuad);
        engine::Tweens::Scale(go, {2, 2, 2}, 0.7f).SetLoopPingPong();
        // The tweens repeat without end, so the load stays at 1,000 however many frames the
        // benchmark chooses to run.
        engine::Tweens::RotateZ(go, 360, 2.0f).SetLoops(-1);
        engine::Tweens::Value(go, 0, 1, 0.5f, [&sink](float v) { sink += v; }).SetLoops(-1);
    }
    engine.Frame(0.016f);
    uint64_t before = benchsupport::Allocations();
    uint64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(0.016f);
        ++frames;
    }
    benchmark::DoNotOptimize(sink);
    state.counters["allocs/frame"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(frames);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_ThousandTweensPerFrame);

} // namespace
