// Milliseconds for one query that finds thousands of colliders: a ray through a row of boxes
// (RaycastAll) and a sphere around a grid of them (OverlapSphere). Both should grow with the
// number of hits, not with its square.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

void RaycastAllThroughARow(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    Engine engine;
    for (int i = 0; i < count; ++i) {
        auto& go = GameObject::Create("Box");
        go.transform().SetPosition({0, 0, static_cast<float>(i)});
        go.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    }
    engine.Frame(0.01f);
    size_t hits = 0;
    for (auto _ : state)
        hits = Physics::RaycastAll({0, 0, -1}, {0, 0, 1}).size();
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(RaycastAllThroughARow)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

void OverlapSphereOverAGrid(benchmark::State& state) {
    int side = static_cast<int>(state.range(0));
    Engine engine;
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z) {
            auto& go = GameObject::Create("Box");
            go.transform().SetPosition({static_cast<float>(x), 0, static_cast<float>(z)});
            go.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        }
    engine.Frame(0.01f);
    float half = 0.5f * static_cast<float>(side);
    size_t hits = 0;
    for (auto _ : state)
        hits = Physics::OverlapSphere({half, 0, half}, 2.0f * half).size();
    state.counters["hits"] = static_cast<double>(hits);
}
// 32 x 32 and 90 x 90 boxes: about 1,000 and 8,000 hits.
BENCHMARK(OverlapSphereOverAGrid)->Arg(32)->Arg(90)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Milliseconds for the end of a frame that destroys `count` bodies with their colliders (a
// shattered wall, a level's debris): each leaves the world's lists.
void DestroyManyBodiesInOneFrame(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    Engine engine;
    std::vector<GameObject*> objects;
    for (auto _ : state) {
        state.PauseTiming();
        objects.clear();
        for (int i = 0; i < count; ++i) {
            auto& go = GameObject::Create("Shard");
            go.transform().SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
            go.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
            go.AddComponent<Rigidbody>().SetUseGravity(false);
            objects.push_back(&go);
        }
        engine.Frame(0.01f);
        for (GameObject* go : objects)
            Object::Destroy(go);
        state.ResumeTiming();
        engine.Frame(0.001f); // shorter than a step: only the destruction
    }
}
BENCHMARK(DestroyManyBodiesInOneFrame)->Arg(2000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace
