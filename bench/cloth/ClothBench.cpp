// One physics step of a 20x20 cape wrapped on a moving capsule, and its heap allocations.
#include "bench/support/AllocationCounter.h"
#include "engine/cloth/Cloth.h"
#include "engine/cloth/ClothCollider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Builds a body with a capsule, a head with a sphere and a cape that collides with both, then
// times single cloth steps while the body moves. Head and cape are children of the body, so moving
// it carries the whole setup along. Time per step and allocations per step are reported.
void BM_Cape20x20Step(benchmark::State& state) {
    engine::Engine engine;
    auto& body = engine::GameObject::Create("Body");
    auto& capsule = body.AddComponent<engine::cloth::ClothCapsuleCollider>();
    capsule.SetRadius(0.25f);
    auto& head = engine::GameObject::Create("Head");
    head.transform().SetParent(&body.transform(), false);
    head.transform().SetLocalPosition({0, 1, 0});
    auto& sphere = head.AddComponent<engine::cloth::ClothSphereCollider>();
    sphere.SetRadius(0.15f);
    auto& capeObject = engine::GameObject::Create("Cape");
    capeObject.transform().SetParent(&body.transform(), false);
    capeObject.transform().SetLocalPosition({0, 0.6f, -0.3f});
    auto& cape = capeObject.AddComponent<engine::cloth::Cloth>();
    cape.SetGrid(20, 20);
    cape.AddCollider(capsule);
    cape.AddCollider(sphere);
    cape.SetWind({2, 0, -3});
    float t = 0;
    for (int i = 0; i < 50; ++i) // settle onto the body
        cape.Step(0.01f);
    // Read after the settling steps, so setup and first-use allocations stay out of the count.
    uint64_t before = benchsupport::Allocations();
    uint64_t steps = 0;
    for (auto _ : state) {
        t += 0.01f;
        // Swings the body one unit either way along z; a full swing takes about 1.05 s, or 105
        // steps, so the colliders keep moving against the cape.
        body.transform().SetPosition({0, 1, std::sin(t * 6.0f)});
        cape.Step(0.01f);
        ++steps;
    }
    benchmark::DoNotOptimize(cape.Particles().data());
    state.counters["allocs/step"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_Cape20x20Step)->Unit(benchmark::kMicrosecond);

} // namespace
