// The drawable geometry of a canvas: coloured, textured triangles in canvas space, split into
// commands wherever the texture or the clipping rectangle changes. Built without the GPU, so
// headless runs and tests can read it.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <vector>

namespace engine {
class Texture2D;
}

namespace engine::ui {

struct UiVertex {
    Vector2 position; // canvas space
    Vector2 uv;
    Color color;
};

struct UiDrawCommand {
    const Texture2D* texture = nullptr; // null: untextured (white)
    bool clipped = false;
    Rect clip; // canvas space, when clipped
    uint32_t firstIndex = 0, indexCount = 0;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear() { vertices.clear(), indices.clear(), commands.clear(); }
};

// What a graphic writes its geometry through: points in the graphic's local space, moved to
// canvas space and tinted on the way in.
class UiMeshWriter {
public:
    UiMeshWriter(UiMesh& mesh, const Matrix4x4& toCanvas, const Color& tint)
        : _mesh(mesh), _toCanvas(toCanvas), _tint(tint) {}

    uint32_t AddVertex(const Vector2& local, const Vector2& uv, const Color& color) {
        Vector3 p = _toCanvas.MultiplyPoint3x4({local.x, local.y, 0.0f});
        _mesh.vertices.push_back(
            {{p.x, p.y}, uv, {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a}});
        return static_cast<uint32_t>(_mesh.vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        _mesh.indices.push_back(a), _mesh.indices.push_back(b), _mesh.indices.push_back(c);
    }
    // Corners from bottom-left counter-clockwise; uv likewise.
    void AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color& color) {
        uint32_t base = AddVertex(corners[0], uvs[0], color);
        for (int i = 1; i < 4; ++i)
            AddVertex(corners[i], uvs[i], color);
        AddTriangle(base, base + 1, base + 2);
        AddTriangle(base, base + 2, base + 3);
    }
    void AddRect(const Rect& r, const Rect& uv, const Color& color) {
        const Vector2 corners[4] = {
            {r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
        const Vector2 uvs[4] = {
            {uv.XMin(), uv.YMin()}, {uv.XMin(), uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.YMin()}};
        AddQuad(corners, uvs, color);
    }

private:
    UiMesh& _mesh;
    const Matrix4x4& _toCanvas;
    Color _tint;
};

} // namespace engine::ui
