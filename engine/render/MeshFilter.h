// Holds the mesh a MeshRenderer on the same object draws: an assigned mesh, or one of the
// built-in primitives named in content ("_primitive": "Cube").
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(PrimitiveType primitive) : _primitive(primitive) {}
    explicit MeshFilter(Mesh* mesh) : _mesh(mesh) {}

    // The assigned mesh, else the primitive's shared mesh, else null.
    Mesh* SharedMesh() const;
    void SetSharedMesh(Mesh* mesh) { _mesh = mesh; }
    PrimitiveType Primitive() const { return _primitive; }
    void SetPrimitive(PrimitiveType p) { _primitive = p; }

private:
    QUORVEL_REFLECTED
    Ref<Mesh> _mesh;
    PrimitiveType _primitive = PrimitiveType::None;
};

} // namespace engine
