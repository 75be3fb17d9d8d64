// The cost of the frame loop's Update dispatch to 10,000 behaviours, beside a plain loop of
// virtual calls over the same kind of objects, and the heap allocations per steady-state frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {
std::atomic<uint64_t> g_allocations{0};
}

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kCount = 10000;

class Spinner : public engine::Behaviour {
public:
    float angle = 0;

protected:
    void Update() override { angle += 0.5f; }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainSpinner : PlainBase {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

void BM_EngineFrameUpdate(benchmark::State& state) {
    engine::Engine engine;
    // Frames shorter than the fixed step, so the measured frames dispatch Update and LateUpdate only.
    for (int i = 0; i < kCount / 10; ++i) {
        auto& go = engine::GameObject::Create("Spinners");
        for (int k = 0; k < 10; ++k)
            go.AddComponent<Spinner>();
    }
    for (int i = 0; i < 3; ++i)
        engine.Frame(0.001f); // starts run, base hooks drop out
    uint64_t before = g_allocations;
    uint64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(0.001f);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations - before) / static_cast<double>(frames);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCount);
}
BENCHMARK(BM_EngineFrameUpdate);

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kCount; ++i)
        objects.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& o : objects)
            o->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCount);
}
BENCHMARK(BM_PlainVirtualLoop);

} // namespace
