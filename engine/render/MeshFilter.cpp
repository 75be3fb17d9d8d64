/*
 * Chooses the mesh to draw: the assigned one if its reference yields a mesh, otherwise the shared
 * built-in shape.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

Mesh* MeshFilter::SharedMesh() const {
    if (Mesh* m = _mesh.Get()) return m;
    return Mesh::Builtin(_primitive);
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::MeshFilter, "MeshFilter") {
    type.Base<engine::Component>()
        .Field<&engine::MeshFilter::_mesh>("_mesh")
        .Field<&engine::MeshFilter::_primitive>("_primitive");
}
