/*
 * Turns the live cameras and renderers into one frame of device calls, whether the engine's
 * onRender event or a direct call asks for it. Each camera gets its own viewport, frustum, culling
 * and sorting, but they all refill the same draw list, so one camera's items are drawn before the
 * next camera starts. Lighting is gathered once, ahead of the camera loop. The device's statistics
 * are copied last, so they cover both the 3D and the 2D pass.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Six planes with inward normals: a point is inside when normal · point + w is at least 0 for all
// of them.
struct Frustum {
    Vector4 planes[6];

    explicit Frustum(const Matrix4x4& m) {
        // With clip = m * point, -w <= x becomes (r3 + r0) · point >= 0 and x <= w becomes (r3 -
        // r0) · point >= 0; y and z work alike.
        Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
        Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            // Dividing by the normal's length turns the plane test into a distance, comparable
            // with a radius.
            float len = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y + p[i].z * p[i].z);
            planes[i] = len > 0 ? p[i] / len : p[i];
        }
    }
    // Tests a sphere, not the box: extents (3, 4, 0) give radius 5, so a centre 6 behind a plane
    // is culled and one 4 behind is kept.
    bool Touches(const Bounds& b) const {
        float radius = b.extents.Magnitude();
        for (const Vector4& p : planes)
            if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w < -radius) return false;
        return true;
    }
};

bool Transparent(const DrawItem& item) {
    return item.queue >= 2500 || !item.mesh;
}

} // namespace

SceneRenderer::SceneRenderer(Engine& engine, Window& window, bool everyFrame)
    : _engine(engine), _window(window) {
    if (everyFrame) {
        _rendering = engine.onRender.Subscribe([this] { Render(); });
    }
    _list.items.reserve(1024);
    _list.vertices.reserve(4096);
    _list.indices.reserve(8192);
}

SceneRenderer::~SceneRenderer() {
    // The callback captures this; left to member order, the subscription would outlive _list and
    // _batch.
    _rendering.Reset();
}

void SceneRenderer::Render() {
    GraphicsDevice& device = _window.Device();
    device.Stats() = {};
    Renderer::BeginFrame();
    _window.BeginFrame();
    int width = _window.Width(), height = _window.Height();
    device.SetViewport(0, 0, width, height);
    Color black = Color::Black();
    device.Clear(&black, true);

    LightingInfo light;
    light.ambient = RenderSettings::AmbientLight();
    if (Light* sun = Light::Sun()) {
        light.direction = sun->transform().Forward();
        Color c = sun->GetColor();
        light.color = c * sun->Intensity();
    }

    // Counted per camera: a renderer drawn by two cameras adds 2.
    int renderers = 0;
    for (Camera* camera : Camera::AllCameras()) {
        Rect px = camera->PixelRect();
        int x = int(std::lround(px.x)), y = int(std::lround(px.y));
        int w = int(std::lround(px.width)), h = int(std::lround(px.height));
        if (w <= 0 || h <= 0) continue;
        ++device.Stats().cameras;
        device.SetViewport(x, y, w, h);
        Color background = camera->BackgroundColor();
        switch (camera->ClearFlags()) {
        case CameraClearFlags::SolidColor:
            device.Clear(&background, true);
            break;
        case CameraClearFlags::Depth:
            device.Clear(nullptr, true);
            break;
        case CameraClearFlags::Nothing:
            break;
        }

        const Transform& t = camera->transform();
        ViewInfo view;
        view.camera = camera;
        view.position = t.Position();
        Quaternion rotation = t.Rotation();
        view.forward = rotation * Vector3::Forward();
        view.right = rotation * Vector3::Right();
        view.up = rotation * Vector3::Up();
        view.view = camera->WorldToCameraMatrix();
        view.projection = camera->ProjectionMatrix();
        view.viewProjection = view.projection * view.view;
        Frustum frustum(view.viewProjection);

        _list.Clear();
        LayerMask mask = camera->CullingMask();
        for (Renderer* r : Renderer::All()) {
            if (!mask.Contains(r->gameObject().Layer())) continue;
            if (!frustum.Touches(r->GetBounds())) continue;
            size_t before = _list.items.size();
            r->Collect(view, _list);
            renderers += _list.items.size() > before ? 1 : 0;
        }
        // An item of queue 2000 without a mesh counts as transparent, so it still lands after a
        // mesh item of queue 2450. Stable, so full ties keep the order of collection.
        std::stable_sort(_list.items.begin(), _list.items.end(), [](const DrawItem& a, const DrawItem& b) {
            bool ta = Transparent(a), tb = Transparent(b);
            if (ta != tb) return tb;
            if (a.queue != b.queue) return a.queue < b.queue;
            return ta ? a.depth > b.depth : a.depth < b.depth;
        });
        device.Draw(_list, view, light);
    }

    _batch.Clear();
    onDraw2D.Invoke(_batch);
    device.Draw(_batch, width, height);
    device.Stats().renderers = renderers;
    _stats = device.Stats();
    if (++_frames % 600 == 0) device.CollectGarbage();
}

// Runs a whole frame, so onDraw2D is raised and the frame count goes up as usual.
Image SceneRenderer::Capture() {
    Render();
    return _window.ReadPixels();
}

} // namespace engine
