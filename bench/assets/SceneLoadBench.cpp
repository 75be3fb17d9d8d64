// Loading a scene of 2,000 objects with 5 components each (parse and build), so load time stays
// visible as content grows.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Vector3.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Measures scene loading against a generated content folder. WriteContent writes one scene built
// from this component type, whose fields cover numbers, text, a vector and a reference to another
// component. One benchmark creates a new asset database for each load, so parsing is timed too;
// the other loads once beforehand and times repeated loads from the same database. Both delete the
// folder at the end.
class BenchPart : public engine::Behaviour {
public:
    float speed = 0;
    int count = 0;
    std::string label;
    engine::Vector3 offset;
    engine::Ref<BenchPart> next;
};

QUORVEL_TYPE(BenchPart) {
    // These names must match the keys WriteContent puts under "fields".
    type.Base<engine::Behaviour>()
        .Field<&BenchPart::speed>("speed")
        .Field<&BenchPart::count>("count")
        .Field<&BenchPart::label>("label")
        .Field<&BenchPart::offset>("offset")
        .Field<&BenchPart::next>("next");
}

namespace {

std::string WriteContent() {
    namespace fs = std::filesystem;
    // The process id keeps benchmark processes running at the same time out of each other's
    // folder.
    fs::path dir = fs::temp_directory_path() / ("quorvel-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    std::ofstream scene(dir / "scenes/Big.scene.json");
    scene << "{\"objects\": [";
    // Ids run on across objects, from 1 to 10000, so each component's id is unique in the file.
    int id = 1;
    for (int i = 0; i < 2000; ++i) {
        if (i) scene << ",";
        scene << "{\"name\": \"Object " << i << "\", \"position\": [" << i << ", 0, 1], \"components\": [";
        for (int c = 0; c < 5; ++c) {
            if (c) scene << ",";
            // The first four components of an object point to the next one and the fifth to none:
            // in object 1, ids 6 to 9 refer to 7 to 10, and 10 has no "next".
            scene << "{\"type\": \"BenchPart\", \"id\": " << id
                  << ", \"fields\": {\"speed\": 1.5, \"count\": " << c
                  << ", \"label\": \"part\", \"offset\": [1, 2, 3]"
                  << (c < 4 ? ", \"next\": {\"$id\": " + std::to_string(id + 1) + "}" : "") << "}}";
            ++id;
        }
        scene << "]}";
    }
    scene << "]}";
    std::ofstream(dir / "build.json") << R"({"scenes": ["scenes/Big.scene.json"]})";
    // The scene stream closes as the function returns, so the file is complete before a caller
    // loads it.
    return dir.string();
}

// Parse and build: the first load of a scene (a new database reads the file again).
void BM_LoadSceneOf2000Objects(benchmark::State& state) {
    std::string dir = WriteContent();
    engine::Engine engine;
    for (auto _ : state) {
        // Built inside the timed loop so that no parsed file carries over from the previous
        // iteration.
        engine::AssetDatabase db(dir);
        db.InstallSceneLoading();
        engine::Scene s = engine::SceneManager::LoadScene("Big", engine::LoadSceneMode::Single);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2000);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSceneOf2000Objects)->Unit(benchmark::kMillisecond);

// Build only: a level reloaded or restarted comes from the parsed file kept by the database.
void BM_ReloadSceneOf2000Objects(benchmark::State& state) {
    std::string dir = WriteContent();
    engine::Engine engine;
    engine::AssetDatabase db(dir);
    db.InstallSceneLoading();
    // Pays for reading and parsing before timing starts.
    engine::SceneManager::LoadScene("Big", engine::LoadSceneMode::Single);
    for (auto _ : state) {
        engine::Scene s = engine::SceneManager::LoadScene("Big", engine::LoadSceneMode::Single);
        benchmark::DoNotOptimize(s);
    }
    // Counts objects, not components, so items per second compares directly with the first
    // benchmark.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2000);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReloadSceneOf2000Objects)->Unit(benchmark::kMillisecond);

} // namespace
