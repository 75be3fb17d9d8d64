// SaveAll and LoadAll of 4 adaptable saves of 1,000 data-object entries each, through the real file
// layer (atomic replace with a flush to disk) into a temporary data folder.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "foundation/data/IntObject.h"
#include "saving/AdaptableGenericSave.h"
#include "saving/SaveSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace quorvel::Runtime;
using namespace quorvel::Runtime::Saving;

namespace {

// Fills a save system with generated entries, or takes the one from content, and times saving and
// loading through files in a temporary folder. World and Shipped each point the application's data
// path at their own folder, set the system up and save once, so the load benchmarks find files to
// read. Their destructors delete the folder. One last benchmark leaves the files out of its loop
// and times only the binary encoding.
struct World {
    engine::Engine engine;
    // The process id keeps two runs at the same time out of each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quorvel-save-bench-" + std::to_string(::getpid()));
    std::unique_ptr<SaveSystem> system = std::make_unique<SaveSystem>();
    std::vector<std::unique_ptr<IntObject>> objects;
    std::vector<std::unique_ptr<AdaptableGenericSave>> saves;

    World() {
        engine::Application::SetPersistentDataPath(dir.string());
        std::vector<engine::Ref<SaveableBase>> refs;
        for (int s = 0; s < 4; ++s) {
            auto save = std::make_unique<AdaptableGenericSave>();
            SaveID id;
            id._GUID = "save-" + std::to_string(s);
            save->SetSaveID(id);
            for (int e = 0; e < 1000; ++e) {
                auto object = std::make_unique<IntObject>();
                // The factor 7 is larger than the save number, 0 to 3, so no two of the 4,000
                // values are equal.
                object->SetValue(e * 7 + s);
                SaveID key;
                key._GUID = "entry-" + std::to_string(e);
                // The entry gets a plain pointer and objects keeps the ownership. Moving the
                // unique_ptr does not move the IntObject, so the pointer stays good.
                save->Ints().push_back({key, 0, object.get()});
                objects.push_back(std::move(object));
            }
            refs.emplace_back(save.get());
            saves.push_back(std::move(save));
        }
        system->SetLogEvents(false);
        system->SetSaves(refs);
        // The destructor deletes the folder before the members go, the engine last, so a save made
        // during that teardown would write the files again.
        system->Autosaving().onApplicationQuit = false;
        system->Initialize();
        system->SaveAll();
    }
    ~World() { std::filesystem::remove_all(dir); }
};

void BM_SaveAll4x1000(benchmark::State& state) {
    World world;
    for (auto _ : state)
        world.system->SaveAll();
    // Four saves of 1,000 entries, so the rate reported is entries per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 4000);
}
BENCHMARK(BM_SaveAll4x1000)->Unit(benchmark::kMillisecond);

void BM_LoadAll4x1000(benchmark::State& state) {
    World world;
    for (auto _ : state)
        world.system->LoadAll();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 4000);
}
BENCHMARK(BM_LoadAll4x1000)->Unit(benchmark::kMillisecond);

// The shipped save system from content: the game's saved values.
struct Shipped {
    engine::Engine engine;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quorvel-save-bench-shipped-" + std::to_string(::getpid()));
    std::unique_ptr<engine::AssetDatabase> assets;
    SaveSystem* system = nullptr;
    Shipped() {
        engine::Application::SetPersistentDataPath(dir.string());
        assets = std::make_unique<engine::AssetDatabase>(QUORVEL_CONTENT_DIR);
        system = assets->Find<SaveSystem>("saving/SaveSystem");
        system->SetLogEvents(false);
        system->Autosaving().onApplicationQuit = false;
        // Initialize is left out when a save system is already reported to exist.
        if (!SaveSystem::Exists()) system->Initialize();
        system->SaveAll();
    }
    ~Shipped() {
        // The system came from assets, which is still alive here because members are destroyed
        // after this body has run.
        system->Destruct();
        std::filesystem::remove_all(dir);
    }
};

void BM_SaveAllShipped(benchmark::State& state) {
    Shipped shipped;
    for (auto _ : state)
        shipped.system->SaveAll();
}
BENCHMARK(BM_SaveAllShipped)->Unit(benchmark::kMicrosecond);

void BM_LoadAllShipped(benchmark::State& state) {
    Shipped shipped;
    for (auto _ : state)
        shipped.system->LoadAll();
}
BENCHMARK(BM_LoadAllShipped)->Unit(benchmark::kMicrosecond);

// The encoding alone, without the disk.
void BM_Encode1000Entries(benchmark::State& state) {
    World world;
    // Gathering the entries happens once, before the loop, so the time covers turning them into
    // bytes and nothing else.
    std::any file = world.saves[0]->SerializeWithoutType();
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveCore::Serialize(SerializationType::Binary, file));
}
BENCHMARK(BM_Encode1000Entries)->Unit(benchmark::kMicrosecond);

} // namespace
