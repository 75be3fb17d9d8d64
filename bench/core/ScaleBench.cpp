// Costs that must grow linearly with size: subscribing and unsubscribing n callbacks to one
// event (save triggers), and unloading a scene of n root objects. Doubling n should double the
// time per run, not quadruple it.
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_EventSubscribeThenUnsubscribeOldestFirst(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<uint64_t> tokens(n);
    for (auto _ : state) {
        engine::Event<int> e;
        for (size_t i = 0; i < n; ++i)
            tokens[i] = e.Add([](int) {});
        for (size_t i = 0; i < n; ++i)
            e.Remove(tokens[i]);
        benchmark::DoNotOptimize(e.Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EventSubscribeThenUnsubscribeOldestFirst)
    ->RangeMultiplier(4)
    ->Range(2500, 40000)
    ->Complexity(benchmark::oN);

void BM_UnloadSceneOfRoots(benchmark::State& state) {
    engine::Engine engine;
    engine::SceneManager::CreateScene("Keep");
    for (auto _ : state) {
        state.PauseTiming();
        engine::Scene scene = engine::SceneManager::CreateScene("Many");
        for (int64_t i = 0; i < state.range(0); ++i)
            engine::GameObject::Create("Root", scene);
        state.ResumeTiming();
        engine::SceneManager::UnloadSceneAsync(scene);
        engine.Frame(0.01f);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UnloadSceneOfRoots)
    ->RangeMultiplier(4)
    ->Range(10000, 160000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
