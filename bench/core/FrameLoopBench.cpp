// The cost of the frame loop's Update dispatch to 10,000 behaviours, beside a plain loop of
// virtual calls over the same kind of objects, and the heap allocations per steady-state frame.
#include "bench/support/AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int OBJECT_COUNT = 10000;

class Spinner : public engine::Behaviour {
public:
    float angle = 0;
    // The same work as Update, for the plain loop to call on the very same objects.
    virtual void Spin() { angle += 0.5f; }

protected:
    void Update() override { angle += 0.5f; }
};

void MakeSpinners(std::vector<Spinner*>* out) {
    for (int i = 0; i < OBJECT_COUNT / 10; ++i) {
        auto& go = engine::GameObject::Create("Spinners");
        for (int k = 0; k < 10; ++k) {
            Spinner& s = go.AddComponent<Spinner>();
            if (out) out->push_back(&s);
        }
    }
}

void BM_EngineFrameUpdate(benchmark::State& state) {
    engine::Engine engine;
    MakeSpinners(nullptr);
    // Frames shorter than the fixed step: the measured frames dispatch Update (and an empty
    // LateUpdate list, since the base hooks drop out after the first frames).
    for (int i = 0; i < 3; ++i)
        engine.Frame(0.001f);
    uint64_t before = benchsupport::Allocations();
    uint64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(0.001f);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(frames);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * OBJECT_COUNT);
}
BENCHMARK(BM_EngineFrameUpdate);

// The same objects, one virtual call each, no engine.
void BM_PlainVirtualLoop(benchmark::State& state) {
    engine::Engine engine;
    std::vector<Spinner*> objects;
    MakeSpinners(&objects);
    for (auto _ : state) {
        for (Spinner* o : objects)
            o->Spin();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * OBJECT_COUNT);
}
BENCHMARK(BM_PlainVirtualLoop);

} // namespace
