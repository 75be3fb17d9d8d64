// Draws the UI through the renderer's 2D batch: every root canvas in draw order, overlays in
// screen pixels and world-space canvases projected through their camera. Masks clip on the CPU,
// so the batch needs no scissor state. Made next to a SceneRenderer (window or offscreen);
// headless runs make none and the UI still lays out and takes events.
#pragma once

#include "engine/core/Event.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiMesh.h"

#include <cstdint>
#include <vector>

namespace engine {
class Batch2D;
class SceneRenderer;
} // namespace engine

namespace engine::ui {

class Canvas;

class UiRenderer {
public:
    explicit UiRenderer(SceneRenderer& renderer);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Lays the canvases out and adds them to the batch (what the renderer's 2D hook calls).
    void Draw(Batch2D& batch);

private:
    void DrawCanvas(const Canvas& canvas, Batch2D& batch);
    void ClipTriangle(const Canvas& canvas, const UiVertex (&triangle)[3], const Rect& clip);
    void Emit(const Canvas& canvas, const UiVertex& v);

    SceneRenderer& _renderer;
    Subscription _drawing;
    UiMesh _mesh;
    std::vector<DynamicVertex> _vertices;
    std::vector<uint32_t> _indices;
};

} // namespace engine::ui
