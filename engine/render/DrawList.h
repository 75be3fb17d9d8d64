// What the renderer components hand the scene renderer for one camera: draw items that name a
// mesh or a range of the shared dynamic geometry (lines, particles), with their material and
// property blocks. Components fill it without touching the GPU, so it works headless too.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Material;
class MaterialPropertyBlock;
class Mesh;

struct DynamicVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

struct DrawItem {
    const Mesh* mesh = nullptr; // null: indices [firstIndex, firstIndex + indexCount) of the dynamic geometry
    int submesh = 0;
    uint32_t firstIndex = 0, indexCount = 0;
    Matrix4x4 model = Matrix4x4::Identity();
    const Material* material = nullptr;
    // The renderer-wide block, then the block of this material slot; either may be null.
    const MaterialPropertyBlock* blocks[2] = {nullptr, nullptr};
    int queue = 2000;
    float depth = 0; // distance along the camera's forward axis, for sorting transparent items
};

// The camera's view of the world, computed once per camera per frame.
struct ViewInfo {
    const Camera* camera = nullptr;
    Vector3 position, forward, right, up;
    Matrix4x4 view, projection, viewProjection;
};

struct DrawList {
    std::vector<DrawItem> items;
    std::vector<DynamicVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() { items.clear(), vertices.clear(), indices.clear(); }
    // A camera-facing quad of the dynamic geometry; returns nothing, the caller adds the item.
    void AddQuad(const Vector3& centre, const Vector3& right, const Vector3& up, const Color& color) {
        uint32_t base = uint32_t(vertices.size());
        vertices.push_back({centre - right - up, {0, 0}, color});
        vertices.push_back({centre + right - up, {1, 0}, color});
        vertices.push_back({centre + right + up, {1, 1}, color});
        vertices.push_back({centre - right + up, {0, 1}, color});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

} // namespace engine
