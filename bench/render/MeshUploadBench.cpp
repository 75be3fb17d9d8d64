// A windowed frame with one mesh that moves every frame (as a cape does) against the same frame
// with the mesh still: the GPU copy of a changed mesh of the same size is refreshed in place, so
// the moving mesh adds no heap allocations. Counter: allocations per frame.
#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderError.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// A 40x40 grid of 1600 vertices, waving.
void BM_FrameWithMesh(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    std::unique_ptr<Window> window;
    try {
        window = Window::OpenOffscreen(270, 480);
    } catch (const RenderError& e) {
        state.SkipWithError(e.what());
        return;
    }
    Engine engine;
    auto& cam = GameObject::Create("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -6});
    cam.AddComponent<Camera>();
    GameObject::Create("Sun").AddComponent<Light>().transform().SetEulerAngles({50, -30, 0});
    constexpr int SIDE = 40;
    Mesh mesh;
    std::vector<Vector3> vertices, normals(SIDE * SIDE, Vector3(0, 0, -1));
    std::vector<uint32_t> triangles;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            vertices.push_back({x * 0.1f - 2, y * 0.1f - 2, 0});
    for (int y = 0; y + 1 < SIDE; ++y)
        for (int x = 0; x + 1 < SIDE; ++x) {
            const uint32_t i = uint32_t(y * SIDE + x);
            triangles.insert(triangles.end(), {i, i + SIDE, i + 1, i + 1, i + SIDE, i + SIDE + 1});
        }
    mesh.SetVertices(vertices);
    mesh.SetNormals(normals);
    mesh.SetTriangles(triangles);
    Material material(Color(0.8f, 0.3f, 0.3f, 1));
    auto& go = GameObject::Create("Cape");
    go.AddComponent<MeshFilter>().SetSharedMesh(&mesh);
    go.AddComponent<MeshRenderer>(&material);
    SceneRenderer renderer(engine, *window);
    float t = 0;
    auto wave = [&] {
        t += 1.0f / 60;
        for (int i = 0; i < SIDE * SIDE; ++i)
            vertices[size_t(i)].z = 0.2f * std::sin(t * 4 + float(i % SIDE) * 0.3f);
        mesh.UpdateVertices(vertices, normals);
    };
    for (int i = 0; i < 10; ++i) { // the first uploads and the renderer's buffers grow to size
        if (moving) wave();
        engine.Frame(1.0f / 60);
    }
    const uint64_t before = benchsupport::Allocations();
    uint64_t frames = 0;
    for (auto _ : state) {
        if (moving) wave();
        engine.Frame(1.0f / 60);
        window->Present();
        ++frames;
    }
    // Read before the counter's own entry is made.
    const double perFrame =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(frames);
    state.counters["allocs/frame"] = perFrame;
}
BENCHMARK(BM_FrameWithMesh)->ArgName("moving")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
