// Reading the shipped models: what a level's meshes cost at load.
#include "engine/render/Mesh.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times loading one glTF model from disk into a new Mesh, so no pass reuses the mesh of the pass
// before, and reports the vertex count so that the times of small and large models can be set
// against their size.
void BM_ImportModel(benchmark::State& state, const char* name) {
    std::string dir = QUORVEL_CONTENT_DIR;
    std::string file = std::string("models/") + name + ".gltf";
    size_t vertices = 0;
    for (auto _ : state) {
        engine::Mesh mesh;
        mesh.LoadModel(dir + "/" + file, file, dir);
        vertices = mesh.Vertices().size();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = double(vertices);
}

BENCHMARK_CAPTURE(BM_ImportModel, Sword, "Sword")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ImportModel, Crate_textured, "Crate")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ImportModel, Shelf_largest, "Shelf")->Unit(benchmark::kMicrosecond);

} // namespace
