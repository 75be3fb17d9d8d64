// The GL side of drawing: shaders, GPU copies of meshes and textures, and the draw calls for
// draw lists and the 2D batch. Needs a current OpenGL 3.3 core context (the Window makes one);
// nothing else in the engine touches GL.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace engine {

class Batch2D;
struct DrawList;
struct ViewInfo;

// Lighting for one camera's pass.
struct LightingInfo {
    Vector3 direction{0, -1, 0}; // the way the light travels
    Color color = Color::Black();
    Color ambient = Color::Black();
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int renderers = 0; // renderers that produced draw items
};

class GraphicsDevice {
public:
    GraphicsDevice();
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // Viewport in pixels of the current target, origin bottom-left.
    void SetViewport(int x, int y, int width, int height);
    void Clear(const Color* color, bool depth);
    // Draws `list` in its item order (the caller sorts).
    void Draw(const DrawList& list, const ViewInfo& view, const LightingInfo& light);
    // Draws the batch over everything, in pixels of a `width` x `height` target.
    void Draw(const Batch2D& batch, int width, int height);

    RenderStats& Stats() { return _stats; }
    // Drops GPU copies of meshes and textures that no longer exist.
    void CollectGarbage();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    RenderStats _stats;
};

} // namespace engine
