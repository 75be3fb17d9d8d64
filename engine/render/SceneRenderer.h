// Draws the world each frame: for every live camera in depth order, clears its viewport, lets
// the visible renderers on its culling layers add their draw items, draws opaque items front
// to back by queue, then transparent ones back to front; finally the 2D batch that onDraw2D
// subscribers (the UI) fill. Hooks Engine::onRender while it lives. A headless run makes none,
// so it takes no GL time at all.
#pragma once

#include "engine/core/Event.h"
#include "engine/render/Batch2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"

#include <cstdint>

namespace engine {

class Engine;
class Window;

class SceneRenderer {
public:
    // Renders into `window` every frame when `everyFrame`, else only when Render is called.
    SceneRenderer(Engine& engine, Window& window, bool everyFrame = true);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // One frame into the window's frame buffer (not presented).
    void Render();
    // Renders a frame now and returns it.
    Image Capture();

    const RenderStats& LastStats() const { return _stats; }
    uint64_t FramesRendered() const { return _frames; }

    // Raised during each frame after the 3D pass, with the batch to fill.
    Event<Batch2D&> onDraw2D;

private:
    Engine& _engine;
    Window& _window;
    Subscription _rendering;
    DrawList _list;
    Batch2D _batch;
    RenderStats _stats;
    uint64_t _frames = 0;
};

} // namespace engine
