// Costs that must stay linear in the objects touched: destroying many objects in one frame, and
// writing every node of a deep chain (as an animated rig does) before reading its tip.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Milliseconds for the end of a frame that destroys `count` root objects.
void BM_DestroyManyInOneFrame(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    std::vector<engine::GameObject*> objects;
    for (auto _ : state) {
        state.PauseTiming();
        objects.clear();
        for (int i = 0; i < count; ++i)
            objects.push_back(&engine::GameObject::Create("Shard"));
        for (engine::GameObject* go : objects)
            engine::Object::Destroy(go);
        state.ResumeTiming();
        engine.Frame(0.001f);
    }
}
BENCHMARK(BM_DestroyManyInOneFrame)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Milliseconds to set the local position of every node of a chain, root first, then read the
// tip's world position.
void BM_WriteEveryNodeOfADeepChain(benchmark::State& state) {
    int depth = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine.SuspendLifecycle(); // the chain is only transforms: no lifecycle calls to pay for
    std::vector<engine::Transform*> chain;
    for (int i = 0; i < depth; ++i) {
        auto& go = engine::GameObject::Create("Bone");
        if (!chain.empty()) go.transform().SetParent(chain.back(), false);
        go.transform().SetLocalPosition({0, 0.01f, 0});
        chain.push_back(&go.transform());
        chain.back()->Position();
    }
    engine.ResumeLifecycle();
    float y = 0;
    for (auto _ : state) {
        y += 0.001f;
        for (engine::Transform* t : chain)
            t->SetLocalPosition({0, y, 0});
        benchmark::DoNotOptimize(chain.back()->Position());
    }
}
BENCHMARK(BM_WriteEveryNodeOfADeepChain)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace
