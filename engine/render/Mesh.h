// Triangles to draw: positions, normals, texture coordinates and one index list per submesh
// (one material slot each). The built-in primitives are shared meshes that content names by type;
// a model file ("_file": a glTF 2.0 .gltf or .glb below the content folder) is read when the asset
// is enabled and brings its own materials, one per submesh, which renderers draw with wherever
// they assign none. Front faces wind clockwise seen from outside, as the left-handed world expects.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Material;
class Texture2D;

enum class PrimitiveType { None = -1, Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

class Mesh : public Asset {
public:
    Mesh();
    ~Mesh() override;

    // A new mesh of the primitive's shape, sized like the engine's primitives: unit cube, sphere
    // of diameter 1, capsule and cylinder 2 high and 1 wide, 10x10 plane facing up, unit quad
    // facing -Z (towards a camera looking down +Z).
    static std::unique_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // The shared mesh of that shape, made once per run; null for None.
    static Mesh* Builtin(PrimitiveType type);

    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Vector2>& UV() const { return _uv; }
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUV(std::vector<Vector2> uv);
    // Overwrites positions and normals in place, for meshes that move every frame (cloth): no
    // allocation. Both spans must match the vertex count; otherwise it is logged and nothing changes.
    void UpdateVertices(std::span<const Vector3> vertices, std::span<const Vector3> normals);

    int SubMeshCount() const { return static_cast<int>(_submeshes.size()); }
    void SetSubMeshCount(int count);
    const std::vector<uint32_t>& GetTriangles(int submesh) const;
    // Indices into the vertex list, three per triangle. Misuse (a bad submesh or index) is logged.
    void SetTriangles(std::vector<uint32_t> triangles, int submesh = 0);

    // Normals from the triangles, averaged per shared vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return _bounds; }

    // Bumps on every change, so the GPU copy knows when to refresh.
    uint64_t Version() const { return _version; }

    void OnAfterDeserialize() override;
    // Reads "_file"; throws ContentError naming the model file when it is missing or damaged.
    void OnEnable() override;

    const std::string& File() const { return _file; }
    // The material the model file gives a submesh; null for meshes made in code or by shape.
    Material* ModelMaterial(int submesh) const;
    bool HasModelMaterials() const { return !_modelMaterials.empty(); }
    // Replaces the geometry and materials with a model file's (full path; `file` names it in errors).
    void LoadModel(const std::string& fullPath, const std::string& file, const std::string& contentDir);

private:
    QUORVEL_REFLECTED
    PrimitiveType _primitive = PrimitiveType::None; // content: build this shape at load
    std::string _file;                              // content: or read this model file
    std::vector<std::unique_ptr<Material>> _modelMaterials;
    std::vector<std::unique_ptr<Texture2D>> _modelTextures;
    std::vector<Vector3> _vertices, _normals;
    std::vector<Vector2> _uv;
    std::vector<std::vector<uint32_t>> _submeshes{{}};
    Bounds _bounds;
    uint64_t _version = 1;
};

} // namespace engine
