// The cost of a data object write (clamp, compare, store, notify) with 0, 1 and 8 subscribers,
// and of raising an event object with 8 subscribers, with the heap allocations per operation.
#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "foundation/data/IntObject.h"
#include "foundation/events/EventObject.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using quorvel::Runtime::Callback;

void BM_IntObjectWrite(benchmark::State& state) {
    engine::Engine engine;
    quorvel::Runtime::IntObject coins;
    int64_t sum = 0;
    std::vector<Callback<int>> subscribers;
    for (int i = 0; i < state.range(0); ++i) {
        subscribers.emplace_back([&sum](int v) { sum += v; });
        coins.BindEvent(subscribers.back());
    }
    int value = 0;
    uint64_t before = benchsupport::Allocations();
    for (auto _ : state) {
        coins.SetValue(++value); // every write changes the value, so every write notifies
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs/op"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IntObjectWrite)->Arg(0)->Arg(1)->Arg(8);

void BM_EventObjectInvoke(benchmark::State& state) {
    engine::Engine engine;
    quorvel::Runtime::EventObject<> levelCleared;
    int64_t calls = 0;
    std::vector<Callback<>> subscribers;
    for (int i = 0; i < 8; ++i) {
        subscribers.emplace_back([&calls] { ++calls; });
        levelCleared.BindEvent(subscribers.back());
    }
    uint64_t before = benchsupport::Allocations();
    for (auto _ : state) {
        levelCleared.Invoke();
        benchmark::DoNotOptimize(calls);
    }
    state.counters["allocs/op"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EventObjectInvoke);

} // namespace
