// An offscreen GL surface for picture tests; skips the test (with the reason) where no GL
// context can be made.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderError.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace rendertest {

// Turns a RenderError into a null window with its text in whyNot, so a caller can skip instead of
// failing. On success whyNot is left as it was, and an exception of another type still passes
// through.
inline std::unique_ptr<engine::Window> OpenOffscreen(int w, int h, std::string& whyNot) {
    try {
        return engine::Window::OpenOffscreen(w, h);
    } catch (const engine::RenderError& e) {
        whyNot = e.what();
        return nullptr;
    }
}

// A macro and not a function, because GTEST_SKIP returns from the function it is expanded in: it
// has to stand directly in a test body, or in another function returning void. It declares both
// the window and whyNoGl_ in the caller's scope, so it can be used once per scope.
#define QUORVEL_REQUIRE_GL(window, w, h)                                                                     \
    std::string whyNoGl_;                                                                                    \
    auto window = rendertest::OpenOffscreen(w, h, whyNoGl_);                                                 \
    if (!window) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << whyNoGl_

inline engine::Camera& MakeCamera(const engine::Vector3& position, const engine::Vector3& euler,
                                  engine::Color background = {0.1f, 0.2f, 0.4f, 1.0f}) {
    auto& go = engine::GameObject::Create("Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles(euler);
    auto& cam = go.AddComponent<engine::Camera>();
    cam.SetBackgroundColor(background);
    return cam;
}

inline engine::MeshRenderer& MakeShape(engine::PrimitiveType type, const engine::Vector3& position,
                                       engine::Material* material, const char* name = "Shape") {
    auto& go = engine::GameObject::Create(name);
    go.transform().SetPosition(position);
    go.AddComponent<engine::MeshFilter>(type);
    return go.AddComponent<engine::MeshRenderer>(material);
}

// Compares red, green and blue, each on its own, and ignores alpha. The tolerance is inclusive:
// with 2, channel values 100 and 102 match while 100 and 103 do not.
inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A screen point (origin bottom-left) to the picture's row-major pixel (origin top-left).
inline engine::Color32 At(const engine::Image& image, const engine::Vector3& screen) {
    // Both coordinates lose their fraction, then the row is flipped: in a picture 100 high, y = 0
    // reads row 99 and y = 99.5 reads row 0. A y of 100 would ask for row -1, so the point has to
    // lie inside the screen.
    return image.Pixel(int(screen.x), image.Height() - 1 - int(screen.y));
}

// The same name gives the same path in each call, so tests that must not overwrite each other's
// pictures need different names.
inline std::string OutputPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// Shows a physics floor as a grey slab of the given width and lights the scene with a sun.
inline void SlabAndSun(engine::GameObject& floor, engine::Material* slabMaterial, float width) {
    auto& slab = engine::GameObject::Create("Slab");
    slab.transform().SetParent(&floor.transform(), false);
    slab.transform().SetLocalScale({width, 1, width});
    slab.AddComponent<engine::MeshFilter>(engine::PrimitiveType::Cube);
    slab.AddComponent<engine::MeshRenderer>(slabMaterial);
    auto& sun = engine::GameObject::Create("Sun");
    sun.transform().SetEulerAngles({40, 200, 0});
    sun.AddComponent<engine::Light>();
}

} // namespace rendertest
