/*
 * Turns canvases into pixel-space triangles and passes them to the 2D batch. The constructor
 * subscribes Draw to the renderer's onDraw2D; Draw refreshes layouts, then DrawCanvas builds each
 * canvas's mesh and walks its commands. Unclipped commands copy their vertex range, clipped ones
 * go triangle by triangle through ClipTriangle, and both paths end in Emit. The mesh, vertex and
 * index members are scratch space, refilled for each canvas or command.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Batch2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine::ui {

namespace {

UiVertex Lerp(const UiVertex& a, const UiVertex& b, float t) {
    return {Vector2::LerpUnclamped(a.position, b.position, t), Vector2::LerpUnclamped(a.uv, b.uv, t),
            Color::LerpUnclamped(a.color, b.color, t)};
}

// Keeps the part of a convex polygon on the inner side of one clip edge.
int ClipEdge(const UiVertex* in, int n, UiVertex* out, int axis, float limit, bool keepBelow) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const UiVertex &a = in[i], &b = in[(i + 1) % n];
        float da = a.position[axis] - limit, db = b.position[axis] - limit;
        // Flipping both signs lets one inside test serve upper limits too: with limit 10, x = 4
        // gives 6 (inside) and x = 14 gives -4 (outside).
        if (keepBelow) da = -da, db = -db;
        if (da >= 0) out[m++] = a;
        // The ends lie on different sides, so da - db is never zero. For 6 and -4, t is 0.6 and
        // the new vertex lands on x = 10.
        if ((da >= 0) != (db >= 0)) out[m++] = Lerp(a, b, da / (da - db));
    }
    return m;
}

} // namespace

UiRenderer::UiRenderer(SceneRenderer& renderer) : _renderer(renderer) {
    _drawing = _renderer.onDraw2D.Subscribe([this](Batch2D& batch) { Draw(batch); });
}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Draw(Batch2D& batch) {
    Canvas::UpdateAllLayouts();
    for (const Canvas* canvas : Canvas::RootsInDrawOrder())
        DrawCanvas(*canvas, batch);
}

void UiRenderer::Emit(const Canvas& canvas, const UiVertex& v) {
    Vector3 world = canvas.CanvasToWorld().MultiplyPoint3x4({v.position.x, v.position.y, 0.0f});
    if (canvas.GetRenderMode() == RenderMode::WorldSpace)
        if (Camera* camera = canvas.WorldCamera()) world = camera->WorldToScreenPoint(world);
    _vertices.push_back({{world.x, world.y, 0.0f}, v.uv, v.color});
}

void UiRenderer::ClipTriangle(const Canvas& canvas, const UiVertex (&triangle)[3], const Rect& clip) {
    // Each of the four edges adds at most one vertex to a convex polygon, so 3 + 4 = 7 fit.
    UiVertex a[9], b[9];
    int n = ClipEdge(triangle, 3, a, 0, clip.XMin(), false);
    n = ClipEdge(a, n, b, 0, clip.XMax(), true);
    n = ClipEdge(b, n, a, 1, clip.YMin(), false);
    n = ClipEdge(a, n, b, 1, clip.YMax(), true);
    if (n < 3) return;
    auto base = static_cast<uint32_t>(_vertices.size());
    for (int i = 0; i < n; ++i)
        Emit(canvas, b[i]);
    // A fan around the first vertex: n = 5 gives (0,1,2), (0,2,3) and (0,3,4), each offset by
    // base.
    for (int i = 1; i + 1 < n; ++i)
        _indices.insert(_indices.end(), {base, base + uint32_t(i), base + uint32_t(i) + 1});
}

void UiRenderer::DrawCanvas(const Canvas& canvas, Batch2D& batch) {
    // Without a camera, Emit would pass world units on as pixels.
    if (canvas.GetRenderMode() == RenderMode::WorldSpace && !canvas.WorldCamera()) return;
    _mesh.Clear();
    canvas.BuildMesh(_mesh);
    for (const UiDrawCommand& command : _mesh.commands) {
        _vertices.clear();
        _indices.clear();
        if (!command.clipped) {
            // Every vertex of the command, once, in pixels.
            uint32_t low = UINT32_MAX, high = 0;
            for (uint32_t i = 0; i < command.indexCount; ++i) {
                uint32_t index = _mesh.indices[command.firstIndex + i];
                low = std::min(low, index), high = std::max(high, index);
            }
            // A command without indices leaves low above high, so nothing is emitted.
            for (uint32_t v = low; v <= high; ++v)
                Emit(canvas, _mesh.vertices[v]);
            // Indices are rebased to the copied range: with low = 8, index 10 becomes 2.
            for (uint32_t i = 0; i < command.indexCount; ++i)
                _indices.push_back(_mesh.indices[command.firstIndex + i] - low);
        } else {
            // Clipped in canvas space, then moved to pixels.
            for (uint32_t i = 0; i + 2 < command.indexCount; i += 3) {
                const uint32_t* t = &_mesh.indices[command.firstIndex + i];
                const UiVertex triangle[3] = {_mesh.vertices[t[0]], _mesh.vertices[t[1]],
                                              _mesh.vertices[t[2]]};
                ClipTriangle(canvas, triangle, command.clip);
            }
        }
        batch.DrawTriangles(_vertices.data(), _vertices.size(), _indices.data(), _indices.size(),
                            command.texture);
    }
}

} // namespace engine::ui
