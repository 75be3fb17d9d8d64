// Screen-space quads and text drawn over the 3D picture, in pixels with the origin at the
// bottom-left: what the UI toolkit draws with. Quads that share a texture in a row go out in one
// draw call; the list is rebuilt every frame (cleared by the scene renderer before it asks the
// UI to fill it).
#pragma once

#include "engine/math/Rect.h"
#include "engine/render/DrawList.h"

#include <string_view>
#include <vector>

namespace engine {

class Font;
class Texture2D;

class Batch2D {
public:
    struct Span {
        const Texture2D* texture; // null: plain colour
        uint32_t first, count;    // index range
    };

    void Clear();
    // A rectangle in pixels; `uv` picks the part of the texture (0..1, origin bottom-left).
    void DrawQuad(const Rect& rect, const Color& color, const Texture2D* texture = nullptr,
                  const Rect& uv = Rect(0, 0, 1, 1));
    // Triangles already in pixels (rotated rectangles, fans); `indices` count from `vertices[0]`.
    void DrawTriangles(const DynamicVertex* vertices, size_t vertexCount, const uint32_t* indices,
                       size_t indexCount, const Texture2D* texture = nullptr);
    // Text with its first baseline starting at `origin`; `size` is the font's pixel height. "\n"
    // starts a new line below. Returns the width of the widest line.
    float DrawText(const Font& font, std::string_view utf8, const Vector2& origin, float size,
                   const Color& color);

    const std::vector<DynamicVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const std::vector<Span>& Spans() const { return _spans; }
    size_t QuadCount() const { return _indices.size() / 6; }

private:
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c,
              const Texture2D* texture);
    std::vector<DynamicVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Span> _spans;
};

} // namespace engine
