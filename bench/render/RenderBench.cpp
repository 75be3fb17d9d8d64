// Cost of a frame with 500 lit shapes and 5 particle systems on Mesa's llvmpipe (offscreen), and
// of the same frame headless, where nothing is drawn. Counters: draw calls per frame.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderError.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Builds one scene of shapes, particle effects, a light and a camera, and times engine frames over
// it twice: drawn into an offscreen window, and with no window or renderer at all. The gap between
// the two times is what drawing costs. World owns the materials and hands the mesh renderers plain
// pointers, so it has to stay alive while frames run. Both benchmarks create the Engine before the
// World and warm the scene up before timing.
struct World {
    std::vector<std::unique_ptr<Material>> materials;
    explicit World(int shapes) {
        auto& cam = GameObject::Create("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 18, -30});
        cam.transform().LookAt(Vector3::Zero());
        cam.AddComponent<Camera>();
        GameObject::Create("Sun").AddComponent<Light>().transform().SetEulerAngles({50, -30, 0});
        for (int i = 0; i < 4; ++i)
            materials.push_back(std::make_unique<Material>(Color::HSVToRGB(float(i) / 4, 0.7f, 0.9f)));
        const PrimitiveType types[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                       PrimitiveType::Cylinder};
        for (int i = 0; i < shapes; ++i) {
            auto& go = GameObject::Create("Shape");
            // Rows of 25 spaced 1.6 apart: with 500 shapes the last one, i = 499, lands at x =
            // 18.4, z = 15.4.
            go.transform().SetPosition({float(i % 25) * 1.6f - 20, 0.5f, float(i / 25) * 1.6f - 15});
            go.AddComponent<MeshFilter>(types[i % 4]);
            // Shape type and material both follow i % 4, so all shapes of one type share one
            // material.
            go.AddComponent<MeshRenderer>(materials[size_t(i) % 4].get());
        }
        for (int i = 0; i < 5; ++i) {
            auto& ps = GameObject::Create("Effect").AddComponent<ParticleSystem>();
            ps.transform().SetPosition({float(i) * 8 - 16, 1, 0});
            ps.transform().SetEulerAngles({-90, 0, 0});
            // At 100 particles a second living 2 seconds, a system levels off at about 200, or
            // 1,000 for the five.
            ps.SetRateOverTime(100);
            ps.SetStartLifetime(2);
            ps.SetStartSize(0.3f);
            ps.SetGravityModifier(0.5f);
        }
    }
};

void BM_FrameOffscreen(benchmark::State& state) {
    std::unique_ptr<Window> window;
    try {
        window = Window::OpenOffscreen(540, 960);
    } catch (const RenderError& e) {
        // A machine that cannot open the window reports this benchmark as skipped, and the others
        // still run.
        state.SkipWithError(e.what());
        return;
    }
    Engine engine;
    World world(int(state.range(0)));
    SceneRenderer renderer(engine, *window);
    // 120 frames are 2 seconds, one full particle lifetime, after which deaths balance births.
    engine.RunHeadless(120, 1.0f / 60); // particles reach a steady count
    for (auto _ : state) {
        engine.Frame(1.0f / 60);
        window->Present(); // waits for the GPU, so the time is the whole frame
    }
    // These describe the last frame drawn and are not averages over the run.
    state.counters["draw_calls"] = renderer.LastStats().drawCalls;
    state.counters["triangles"] = renderer.LastStats().triangles;
}
BENCHMARK(BM_FrameOffscreen)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_FrameHeadless(benchmark::State& state) {
    Engine engine;
    World world(int(state.range(0)));
    engine.RunHeadless(120, 1.0f / 60);
    for (auto _ : state)
        engine.Frame(1.0f / 60);
    state.counters["draw_calls"] = 0;
}
BENCHMARK(BM_FrameHeadless)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
