/*
 * Collects 2D geometry into one vertex list and one index list, with spans that say which texture
 * each run of indices uses. Rectangles and glyphs go through `Quad`, free shapes through
 * `DrawTriangles`, and both append in call order, so later shapes come later in the lists. `Clear`
 * must empty all three lists together, since indices and spans refer to positions in the others.
 */
#include "engine/render/Batch2D.h"

#include "engine/render/Font.h"

#include <algorithm>

namespace engine {

void Batch2D::Clear() {
    _vertices.clear();
    _indices.clear();
    _spans.clear();
}

void Batch2D::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                   const Color& c, const Texture2D* texture) {
    uint32_t base = uint32_t(_vertices.size());
    _vertices.push_back({{x0, y0, 0}, {u0, v0}, c});
    _vertices.push_back({{x1, y0, 0}, {u1, v0}, c});
    _vertices.push_back({{x1, y1, 0}, {u1, v1}, c});
    _vertices.push_back({{x0, y1, 0}, {u0, v1}, c});
    uint32_t first = uint32_t(_indices.size());
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    // Only the last span is tried, which keeps the draw order: quads with textures A, A, B, A give
    // three spans of 12, 6 and 6 indices.
    if (!_spans.empty() && _spans.back().texture == texture)
        _spans.back().count += 6;
    else
        _spans.push_back({texture, first, 6});
}

void Batch2D::DrawQuad(const Rect& r, const Color& color, const Texture2D* texture, const Rect& uv) {
    Quad(r.x, r.y, r.x + r.width, r.y + r.height, uv.x, uv.y, uv.x + uv.width, uv.y + uv.height, color,
         texture);
}

void Batch2D::DrawTriangles(const DynamicVertex* vertices, size_t vertexCount, const uint32_t* indices,
                            size_t indexCount, const Texture2D* texture) {
    // Returns before the vertices are added, so an empty call leaves no stray vertices or empty
    // span.
    if (indexCount == 0) return;
    uint32_t base = uint32_t(_vertices.size());
    uint32_t first = uint32_t(_indices.size());
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    // The caller's indices count from its own first vertex, so they are shifted by the vertices
    // already in the batch.
    for (size_t i = 0; i < indexCount; ++i)
        _indices.push_back(base + indices[i]);
    if (!_spans.empty() && _spans.back().texture == texture)
        _spans.back().count += uint32_t(indexCount);
    else
        _spans.push_back({texture, first, uint32_t(indexCount)});
}

float Batch2D::DrawText(const Font& font, std::string_view utf8, const Vector2& origin, float size,
                        const Color& color) {
    // Glyph metrics are in baked pixels: at size 24 with a baked size of 48 the scale is 0.5, and
    // an advance of 20 moves the pen by 10.
    float scale = size / font.BakedSize();
    float x = origin.x, y = origin.y, widest = 0;
    const Texture2D* atlas = &font.Atlas();
    float aw = float(atlas->Width()), ah = float(atlas->Height());
    Font::Decode(utf8, [&](uint32_t cp) {
        if (cp == '\n') {
            widest = std::max(widest, x - origin.x);
            x = origin.x;
            y -= font.LineHeight(size);
            return;
        }
        const Font::Glyph* g = font.Find(cp);
        // A character the font lacks is skipped and takes no width.
        if (!g) return;
        // Glyphs with no width in the atlas, such as a space may be, draw nothing but still
        // advance the pen. Glyph offsets and atlas rows run downwards while the batch runs
        // upwards, hence the subtracted offsets and the `1.0f -` in the texture coordinates.
        if (g->x1 > g->x0)
            Quad(x + g->xoff * scale, y - g->yoff2 * scale, x + g->xoff2 * scale, y - g->yoff * scale,
                 g->x0 / aw, 1.0f - g->y1 / ah, g->x1 / aw, 1.0f - g->y0 / ah, color, atlas);
        x += g->advance * scale;
    });
    // The last line has no newline to record its width, so it is compared here.
    return std::max(widest, x - origin.x);
}

} // namespace engine
