// Ten shipped characters standing in a level as active ragdolls. Per physics step: "layer" is the
// time of our active-ragdoll work (pose sync, joint targets, ground tests, balancer) for all ten,
// "physics" the physics step of the same bodies right after it, both in milliseconds, and the
// heap allocations of the whole step (none expected).
#include "bench/support/AllocationCounter.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/Character.h"
#include "game/characters/GameLayers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float STEP = 0.01f;

// The characters folder with the few assets its prefabs name.
struct Content {
    fs::path dir = fs::temp_directory_path() / ("quorvel-bench-characters-" + std::to_string(::getpid()));
    Content() {
        const fs::path from(QUORVEL_CONTENT_DIR);
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "settings");
        fs::create_directories(dir / "saving");
        for (const char* folder : {"characters", "materials", "items/skins", "items/decorations",
                                   "items/materials", "items/icons"}) {
            fs::create_directories(dir / folder);
            fs::copy(from / folder, dir / folder, fs::copy_options::recursive);
        }
        // The hero's inventory save, without the items save behind it: no skin is equipped.
        std::ofstream(dir / "saving" / "InventorySave.asset.json")
            << R"({"type": "InventorySave", "fields": {"_currentSkin": {"key": "current_skin"}}})";
        fs::copy(from / "data" / "Keys.asset.json", dir / "data" / "Keys.asset.json");
        fs::copy(from / "settings" / "Physics.asset.json", dir / "settings" / "Physics.asset.json");
        std::ofstream(dir / "build.json") << R"({"scenes": [], "preload": []})";
    }
    ~Content() { fs::remove_all(dir); }
};

void ActiveRagdollStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Content content;
    engine::Engine engine;
    engine::AssetDatabase db(content.dir.string());
    engine::Time::SetFixedDeltaTime(STEP);
    auto& ground = engine::GameObject::Create("Ground");
    ground.SetLayer(Game::Characters::GameLayers::GROUND);
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({100, 1, 100});
    const char* prefabs[] = {"characters/prefabs/Hero", "characters/prefabs/Enemy",
                             "characters/prefabs/Hostage"};
    std::vector<Game::Characters::ActiveRagdoll*> bodies;
    std::vector<engine::GameObject*> roots;
    for (int i = 0; i < count; ++i)
        roots.push_back(&db.FindPrefab(prefabs[i % 3])
                             ->Instantiate({2.5f * float(i % 5), 0, 2.5f * float(i / 5)},
                                           engine::Quaternion::Identity()));
    for (int i = 0; i < 100; ++i)
        engine.Frame(STEP);
    for (engine::GameObject* root : roots) {
        auto* body = root->GetComponent<Game::Characters::ActiveRagdoll>();
        body->SetEnabled(false); // stepped by hand below
        bodies.push_back(body);
    }

    using Clock = std::chrono::steady_clock;
    double layer = 0, physics = 0;
    uint64_t steps = 0, allocations = 0, layerAllocations = 0;
    for (auto _ : state) {
        const uint64_t before = benchsupport::Allocations();
        const auto t0 = Clock::now();
        for (Game::Characters::ActiveRagdoll* body : bodies)
            body->Step();
        const auto t1 = Clock::now();
        layerAllocations += benchsupport::Allocations() - before;
        engine.onPhysicsStep.Invoke(STEP);
        const auto t2 = Clock::now();
        allocations += benchsupport::Allocations() - before;
        layer += std::chrono::duration<double, std::milli>(t1 - t0).count();
        physics += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++steps;
    }
    state.counters["layer_ms"] = layer / double(steps);
    state.counters["physics_ms"] = physics / double(steps);
    state.counters["allocs_per_step"] = double(allocations) / double(steps);
    state.counters["layer_allocs_per_step"] = double(layerAllocations) / double(steps);
    float lowest = 10;
    for (Game::Characters::ActiveRagdoll* body : bodies)
        lowest = std::min(lowest, body->PhysicsHips()->transform().Position().y);
    state.counters["lowest_hips_m"] = lowest;
}

} // namespace

BENCHMARK(ActiveRagdollStep)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1000);
