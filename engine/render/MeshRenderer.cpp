/*
 * Turns the mesh on an object's MeshFilter into draw items for one camera and works out its
 * world-space box. Both methods look the mesh up afresh on every call, so a swapped mesh needs no
 * notice here. Collect makes one item per material slot, lets the base class fill in material,
 * property blocks and queue, and then marks the renderer visible.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Bounds MeshRenderer::GetBounds() const {
    const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    if (!mesh) return Renderer::GetBounds();
    const Matrix4x4& m = transform().LocalToWorldMatrix();
    const Bounds& local = mesh->GetBounds();
    Vector3 centre = m.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents, ext;
    // Absolute values give the axis-aligned box around the turned one: extents (1, 2, 3) turned 90
    // degrees about z become (2, 1, 3).
    for (int row = 0; row < 3; ++row)
        ext[row] = std::abs(m(row, 0)) * e.x + std::abs(m(row, 1)) * e.y + std::abs(m(row, 2)) * e.z;
    Bounds world;
    world.center = centre;
    world.extents = ext;
    return world;
}

void MeshRenderer::Collect(const ViewInfo& view, DrawList& out) {
    const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    if (!mesh || mesh->Vertices().empty()) return;
    const Matrix4x4& model = transform().LocalToWorldMatrix();
    float depth = Vector3::Dot(model.GetPosition() - view.position, view.forward);
    // A model draws every submesh with its own material unless a slot says otherwise.
    const auto& assigned = SharedMaterials();
    // One assigned material on a mesh of 3 submeshes with model materials gives 3 slots; without
    // model materials it gives 1.
    size_t slots =
        std::max<size_t>(assigned.size(), mesh->HasModelMaterials() ? size_t(mesh->SubMeshCount()) : 1);
    for (size_t slot = 0; slot < slots; ++slot) {
        DrawItem item;
        item.mesh = mesh;
        item.submesh = std::min(int(slot), mesh->SubMeshCount() - 1);
        item.model = model;
        item.depth = depth;
        FillSlot(item, slot);
        // FillSlot has already put the default material in an empty slot; the queue has to change
        // along with the material.
        if (slot >= assigned.size() || !assigned[slot].Get())
            if (const Material* own = mesh->ModelMaterial(item.submesh)) {
                item.material = own;
                item.queue = own->RenderQueue();
            }
        out.items.push_back(item);
    }
    MarkVisible();
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::MeshRenderer, "MeshRenderer") {
    type.Base<engine::Renderer>();
}
