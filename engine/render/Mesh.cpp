/*
 * Holds geometry that comes from one of three sources: setters called by code, a built-in shape,
 * or a model file read on enable. Changes to the geometry raise _version, and those that touch
 * positions also refresh the bounds. A model file also brings materials and textures, which the
 * mesh owns.
 */
#include "engine/render/Mesh.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/assets/ContentFiles.h"
#include "engine/render/GltfImporter.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <array>

namespace engine {

// Defined here, where Material and Texture2D are complete types, because the unique_ptr members
// need that to destroy them.
Mesh::Mesh() = default;
Mesh::~Mesh() = default;

void Mesh::SetVertices(std::vector<Vector3> v) {
    _vertices = std::move(v);
    RecalculateBounds();
    ++_version;
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    _normals = std::move(n);
    ++_version;
}
void Mesh::UpdateVertices(std::span<const Vector3> vertices, std::span<const Vector3> normals) {
    // Both sizes are checked before anything is written, so a refused update leaves the mesh and
    // its version as they were.
    if (vertices.size() != _vertices.size() || normals.size() != _vertices.size()) {
        Log::Error("Mesh: an in-place update must keep the vertex count", this);
        return;
    }
    std::copy(vertices.begin(), vertices.end(), _vertices.begin());
    _normals.resize(_vertices.size()); // only grows once, the first time normals come this way
    std::copy(normals.begin(), normals.end(), _normals.begin());
    RecalculateBounds();
    ++_version;
}
void Mesh::SetUV(std::vector<Vector2> uv) {
    _uv = std::move(uv);
    ++_version;
}

void Mesh::SetSubMeshCount(int count) {
    if (count < 1) {
        Log::Error("A mesh needs at least one submesh.", this);
        return;
    }
    // Shrinking drops the index lists at the end; growing adds empty ones.
    _submeshes.resize(size_t(count));
    ++_version;
}

const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
    // A reference must outlive the call, so a bad index gets this shared empty list.
    static const std::vector<uint32_t> none;
    if (submesh < 0 || submesh >= SubMeshCount()) return none;
    return _submeshes[size_t(submesh)];
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles, int submesh) {
    if (submesh < 0 || submesh >= SubMeshCount()) {
        Log::Error("Submesh index " + std::to_string(submesh) + " is out of range.", this);
        return;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error("Triangle index count must be a multiple of 3.", this);
        return;
    }
    // Indices are checked against the current vertices, so set the vertices first. One bad index
    // refuses the whole list and keeps the old one.
    for (uint32_t i : triangles)
        if (i >= _vertices.size()) {
            Log::Error("Triangle index " + std::to_string(i) + " is past the vertex count.", this);
            return;
        }
    _submeshes[size_t(submesh)] = std::move(triangles);
    ++_version;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(_vertices.size(), Vector3::Zero());
    for (const auto& tris : _submeshes)
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const Vector3 &a = _vertices[tris[i]], &b = _vertices[tris[i + 1]], &c = _vertices[tris[i + 2]];
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // large triangles weigh more in the sum. A right triangle with sides 1 and 1 adds
            // length 1, one with sides 2 and 2 adds 4.
            Vector3 n = Vector3::Cross(b - a, c - a);
            for (int k = 0; k < 3; ++k)
                normals[tris[i + k]] += n;
        }
    for (auto& n : normals)
        n = n.Normalized();
    SetNormals(std::move(normals));
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    Vector3 lo = _vertices.front(), hi = lo;
    for (const auto& v : _vertices)
        lo = Vector3::Min(lo, v), hi = Vector3::Max(hi, v);
    _bounds.SetMinMax(lo, hi);
}

void Mesh::OnAfterDeserialize() {
    // A mesh without a primitive keeps what it has; OnEnable may then read its file.
    if (_primitive == PrimitiveType::None) return;
    auto shape = CreatePrimitive(_primitive);
    _vertices = shape->_vertices;
    _normals = shape->_normals;
    _uv = shape->_uv;
    _submeshes = shape->_submeshes;
    _bounds = shape->_bounds;
    ++_version;
}

void Mesh::OnEnable() {
    // Vertices already present, from a primitive or an earlier load, take precedence over the
    // file.
    if (_file.empty() || !_vertices.empty()) return;
    std::string full = ContentFiles::Resolve(_file, *this);
    LoadModel(full, _file, AssetDatabase::Current()->ContentDir());
}

void Mesh::LoadModel(const std::string& fullPath, const std::string& file, const std::string& contentDir) {
    // Everything is built in locals and moved into the mesh at the end, so an exception during
    // import leaves the old geometry intact.
    ImportedModel model = GltfImporter::Import(fullPath, file, contentDir);
    std::vector<std::unique_ptr<Texture2D>> textures;
    for (size_t i = 0; i < model.images.size(); ++i)
        textures.push_back(
            std::make_unique<Texture2D>(std::move(model.images[i]), file + "#image" + std::to_string(i)));
    std::vector<std::unique_ptr<Material>> materials;
    for (const auto& m : model.materials) {
        auto mat =
            std::make_unique<Material>(m.color, m.transparent ? RenderMode::Transparent : RenderMode::Opaque);
        mat->SetName(file + "#" + m.name);
        mat->SetShader(m.unlit ? ShaderKind::Unlit : ShaderKind::Lit);
        mat->SetColor(Material::EMISSION_COLOR, m.emission);
        mat->SetFloat(Material::GLOSSINESS, m.glossiness);
        // A negative image index means the material has no texture.
        if (m.image >= 0) {
            Texture2D* t = textures[size_t(m.image)].get();
            // Filter and wrap are set on the texture itself, so materials that use the same image
            // share them.
            if (m.pointFilter) t->SetFilter(FilterMode::Point);
            if (m.repeat) t->SetWrapMode(TextureWrapMode::Repeat);
            mat->SetMainTexture(t);
        }
        materials.push_back(std::move(mat));
    }
    _vertices = std::move(model.vertices);
    _normals = std::move(model.normals);
    _uv = std::move(model.uv);
    _submeshes = std::move(model.submeshes);
    // The previous model's materials and textures are destroyed here, so pointers obtained earlier
    // from ModelMaterial no longer hold.
    _modelMaterials = std::move(materials);
    _modelTextures = std::move(textures);
    RecalculateBounds();
    ++_version;
}

Material* Mesh::ModelMaterial(int submesh) const {
    return submesh >= 0 && size_t(submesh) < _modelMaterials.size() ? _modelMaterials[size_t(submesh)].get()
                                                                    : nullptr;
}

Mesh* Mesh::Builtin(PrimitiveType type) {
    static std::array<std::unique_ptr<Mesh>, 6> meshes;
    int i = static_cast<int>(type);
    // The shapes number 0 to 5 and index the array directly; None is -1 and yields null. A new
    // shape needs both sixes raised.
    if (i < 0 || i >= 6) return nullptr;
    // Built on first request and owned by the static array, so callers share the mesh and must not
    // delete it.
    if (!meshes[size_t(i)]) meshes[size_t(i)] = CreatePrimitive(type);
    return meshes[size_t(i)].get();
}

} // namespace engine

QUORVEL_ENUM(
    engine::PrimitiveType,
    {{"None", -1}, {"Sphere", 0}, {"Capsule", 1}, {"Cylinder", 2}, {"Cube", 3}, {"Plane", 4}, {"Quad", 5}});
QUORVEL_TYPE_NAMED(engine::Mesh, "Mesh") {
    type.Base<engine::Asset>()
        .Field<&engine::Mesh::_primitive>("_primitive")
        .Field<&engine::Mesh::_file>("_file");
}
