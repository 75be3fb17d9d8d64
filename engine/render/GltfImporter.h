// Reads a glTF 2.0 model (a .gltf with its buffers and pictures, or a .glb) into one static mesh:
// every mesh of the default scene, placed by its node, one submesh per material. Nothing in the
// file is trusted: every index, range and count is checked, sizes are bounded, and any problem is
// a ContentError naming the file and where in it.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ImportedMaterial {
    std::string name;
    Color color = Color::White();
    Color emission = Color::Black();
    float glossiness = 0.0f;
    bool transparent = false;
    bool unlit = false;
    int image = -1; // index into ImportedModel::images, or -1
    bool pointFilter = false;
    bool repeat = true; // the file's default wrap; clamped only when its sampler says so
};

struct ImportedModel {
    // In the engine's left-handed space (the file's right-handed X is mirrored).
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<std::vector<uint32_t>> submeshes;
    std::vector<ImportedMaterial> materials; // one per submesh
    std::vector<Image> images;
};

class GltfImporter {
public:
    static constexpr size_t MAX_VERTICES = size_t(1) << 20;
    static constexpr size_t MAX_INDICES = size_t(3) << 20;
    static constexpr int MAX_NESTING = 64;
    // The shipped models hold a few hundred (their data sits in buffers, not in the JSON).
    static constexpr size_t MAX_JSON_VALUES = size_t(1) << 17;

    // `fullPath` is read; `file` (content-relative) names it in errors. Files it refers to must lie
    // below `contentDir`.
    static ImportedModel Import(const std::string& fullPath, const std::string& file,
                                const std::string& contentDir);
};

} // namespace engine
