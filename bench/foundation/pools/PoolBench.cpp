// Pool::Get and Pool::Add in steady state (enough copies exist): the time per call and the heap
// allocations per call, which must be zero. Both a pool of plain nodes and a pool of behaviours
// that return themselves.
#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "foundation/pools/Pool.h"
#include "foundation/pools/PoolItem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
class Spark : public quorvel::Runtime::PoolItem<Spark> {};
} // namespace

QUORVEL_TYPE_NAMED(Spark, "BenchSpark") {
    type.Base<engine::Behaviour>();
}

namespace {

constexpr int BATCH = 16; // copies taken before they are all given back

template <typename T>
void Cycle(benchmark::State& state, quorvel::Runtime::Pool<T>& pool, engine::Engine& engine) {
    std::vector<T*> taken(BATCH);
    // Warm up: every copy exists, has lived through frames while handed out (so behaviours have
    // started and left the phases they do not use), and the lists have their capacity.
    for (int round = 0; round < 3; ++round) {
        for (auto& t : taken)
            t = &pool.Get();
        engine.Frame(0.02f);
        for (auto* t : taken)
            pool.Add(*t);
        engine.Frame(0.02f);
    }
    uint64_t before = benchsupport::Allocations();
    for (auto _ : state) {
        for (auto& t : taken)
            t = &pool.Get();
        for (auto* t : taken)
            pool.Add(*t);
    }
    const double calls = static_cast<double>(state.iterations()) * BATCH * 2;
    state.counters["allocs/call"] = static_cast<double>(benchsupport::Allocations() - before) / calls;
    state.SetItemsProcessed(static_cast<int64_t>(calls));
}

void BM_NodePoolGetAdd(benchmark::State& state) {
    engine::Engine engine;
    auto& marker = engine::GameObject::Create("Marker");
    marker.SetActive(false);
    quorvel::Runtime::Pool<> pool(marker.transform());
    Cycle(state, pool, engine);
}
BENCHMARK(BM_NodePoolGetAdd);

void BM_BehaviourPoolGetAdd(benchmark::State& state) {
    engine::Engine engine;
    auto& go = engine::GameObject::Create("Spark");
    go.SetActive(false);
    Spark& spark = go.AddComponent<Spark>();
    quorvel::Runtime::Pool<Spark> pool(spark);
    Cycle(state, pool, engine);
}
BENCHMARK(BM_BehaviourPoolGetAdd);

} // namespace
