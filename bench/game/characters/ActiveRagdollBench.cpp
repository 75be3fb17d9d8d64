// Ten shipped characters standing in a level as active ragdolls. Per physics step: "layer" is the
// time of our active-ragdoll work (pose sync, joint targets, ground tests, balancer) for all ten,
// "physics" the physics step of the same bodies right after it, both in milliseconds, and the
// heap allocations of the whole step (none expected). Then the skins and torn parts: whole frames
// of ten heroes in capes, a skin change, and one torn part.
#include "bench/support/AllocationCounter.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/BodypartDetacher.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterSkinner.h"
#include "game/characters/DamagableCharacter.h"
#include "game/characters/GameLayers.h"
#include "game/economy/items/Skin.h"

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

struct Stage {
    Content content;
    engine::Engine engine;
    engine::AssetDatabase db{content.dir.string()};
    Stage() {
        engine::Time::SetFixedDeltaTime(STEP);
        auto& ground = engine::GameObject::Create("Ground");
        ground.SetLayer(Game::Characters::GameLayers::GROUND);
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({100, 1, 100});
    }
    Game::Characters::Character& Spawn(const char* prefab, float x, float z) {
        auto& root = db.FindPrefab(prefab)->Instantiate({x, 0, z}, engine::Quaternion::Identity());
        engine.Frame(STEP);
        return *root.GetComponent<Game::Characters::Character>();
    }
    Game::Scripts::Runtime::Items::Skin& Skin(const char* path) {
        return *db.Find<Game::Scripts::Runtime::Items::Skin>(path);
    }
};

// Whole frames (one physics step each) of ten heroes wearing a crown and a cape.
void CapedHeroesFrame(benchmark::State& state) {
    Stage stage;
    for (int i = 0; i < 10; ++i)
        stage.Spawn("characters/prefabs/Hero", 2.5f * float(i % 5), 2.5f * float(i / 5))
            .GetModule<Game::Characters::CharacterSkinner>()
            .ApplySkin(stage.Skin("items/skins/King"));
    for (int i = 0; i < 100; ++i)
        stage.engine.Frame(STEP);
    uint64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        const uint64_t before = benchsupport::Allocations();
        stage.engine.Frame(STEP);
        allocations += benchsupport::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
}

// One skin change on a standing hero: the old decorations off, the new ones spawned and hooked up.
void SkinChange(benchmark::State& state) {
    Stage stage;
    auto& skinner =
        stage.Spawn("characters/prefabs/Hero", 0, 0).GetModule<Game::Characters::CharacterSkinner>();
    Game::Scripts::Runtime::Items::Skin* skins[] = {&stage.Skin("items/skins/King"),
                                                    &stage.Skin("items/skins/Wizard")};
    size_t n = 0;
    for (auto _ : state) {
        skinner.ApplySkin(*skins[n++ % 2]);
        state.PauseTiming();
        stage.engine.Frame(STEP); // the old decorations go at the frame's end
        state.ResumeTiming();
    }
}

// One hit tearing an arm off a standing enemy, post-processor and all.
void TornPart(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        state.PauseTiming();
        auto& enemy = stage.Spawn("characters/prefabs/Enemy", 0, 0);
        Game::Characters::Damage hit;
        hit.value = 1;
        hit.detachBodyparts = true;
        hit.point = enemy.GetModule<Game::Characters::ActiveRagdoll>()
                        .GetBone(engine::HumanBodyBones::LeftLowerArm)
                        ->Position();
        Game::Characters::DamageResult result;
        state.ResumeTiming();
        enemy.GetModule<Game::Characters::DamagableCharacter>().TakeDamage(hit, result);
        state.PauseTiming();
        if (!result.detachedBodypart) state.SkipWithError("nothing torn");
        engine::Object::Destroy(&enemy.gameObject());
        stage.engine.Frame(STEP);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(ActiveRagdollStep)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1000);
BENCHMARK(CapedHeroesFrame)->Unit(benchmark::kMillisecond)->Iterations(500);
BENCHMARK(SkinChange)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(TornPart)->Unit(benchmark::kMicrosecond)->Iterations(100);
