// Draws the mesh of the MeshFilter on its object, submesh i with material slot i; slots past
// the last submesh draw the last submesh again (an overlay pass).
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(Material* material) { SetSharedMaterial(material); }

    Bounds GetBounds() const override;
    void Collect(const ViewInfo& view, DrawList& out) override;
};

} // namespace engine
