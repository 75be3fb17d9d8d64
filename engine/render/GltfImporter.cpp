// The one place that sees tinygltf: parsing is its job, every check on what it parsed is ours.
#include "engine/render/GltfImporter.h"

#include "engine/assets/ContentError.h"
#include "engine/assets/ContentFiles.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int FLOAT = TINYGLTF_COMPONENT_TYPE_FLOAT;

// Files a model may pull in: below the content folder, bounded in size, few in total.
struct LoadContext {
    std::string file;
    std::string contentDir;
    // Summed over every file ReadWholeFile loads for one import, so many files of permitted size
    // still meet a common limit.
    size_t bytesRead = 0;
    // Set before loading starts, because LoadImageData looks up buffer views while the model is
    // still being filled.
    const tinygltf::Model* model = nullptr;
    // Decoded pictures by glTF image index. LoadImageData fills this during the load, and Import
    // moves out the ones that materials use.
    std::map<int, Image> images;
};

bool Inside(const LoadContext& ctx, const std::string& path) {
    return ContentFiles::Inside(ctx.contentDir, path);
}

// The folder test comes first, so a path outside the content folder is reported as missing without
// the disk being asked about it. The error_code overload turns a failed lookup into false instead
// of an exception.
bool FileExists(const std::string& path, void* user) {
    auto& ctx = *static_cast<LoadContext*>(user);
    std::error_code ec;
    return Inside(ctx, path) && fs::is_regular_file(path, ec);
}

// Returns the path untouched: no home directory or variable is expanded, so the path that gets
// checked is also the one that gets read.
std::string ExpandFilePath(const std::string& path, void*) {
    return path;
}

// Called by tinygltf for each external file of a model. It reports failure by returning false with
// a line added to `err`, which Import later puts into its own ContentError.
bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    auto& ctx = *static_cast<LoadContext*>(user);
    if (!Inside(ctx, path)) {
        if (err) *err += "'" + path + "' is outside the content folder\n";
        return false;
    }
    try {
        std::vector<uint8_t> bytes = ContentFiles::Read(path, path);
        ctx.bytesRead += bytes.size();
        if (ctx.bytesRead > 2 * ContentFiles::MAX_FILE_BYTES) {
            if (err) *err += "the model's files are larger than the content limit\n";
            return false;
        }
        out->assign(bytes.begin(), bytes.end());
        return true;
    } catch (const ContentError& e) {
        if (err) *err += std::string(e.Reason()) + "\n";
        return false;
    }
}

// tinygltf takes a full set of file callbacks, so the writing one exists only to refuse.
bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written\n";
    return false;
}

// Pictures are decoded by our bounded reader, never by the library's.
bool LoadImageData(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                   const unsigned char* bytes, int size, void* user) {
    auto& ctx = *static_cast<LoadContext*>(user);
    if (image->bufferView >= 0 && ctx.model) {
        // The caller took the view's range without checking it against its buffer.
        const auto& view = ctx.model->bufferViews[size_t(image->bufferView)];
        const auto& buffer = ctx.model->buffers[size_t(view.buffer)];
        // The length is compared first so that the subtraction cannot wrap round. In a buffer of
        // 100 bytes, a view of 40 may start at 60 at the latest.
        if (view.byteLength > buffer.data.size() || view.byteOffset > buffer.data.size() - view.byteLength) {
            if (err) *err += "image " + std::to_string(index) + " lies past the end of its buffer\n";
            return false;
        }
    }
    Image decoded;
    std::string whyNot;
    if (size < 0 || !Image::Decode(bytes, size_t(size), decoded, whyNot)) {
        if (err) *err += "image " + std::to_string(index) + ": " + whyNot + "\n";
        return false;
    }
    // Kept under the glTF index rather than in the tinygltf image, which gets no pixels. Import
    // looks the picture up again by a texture's source.
    ctx.images[index] = std::move(decoded);
    return true;
}

using Mat = std::array<double, 16>; // column-major, like the file

// Computes a * b, so b acts on a point first. The element at row r and column c sits at c * 4 + r,
// which puts the translation at 12, 13 and 14.
Mat Multiply(const Mat& a, const Mat& b) {
    Mat r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[size_t(k * 4 + row)] * b[size_t(c * 4 + k)];
            r[size_t(c * 4 + row)] = s;
        }
    return r;
}

Mat Identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// The node's transform relative to its parent. An explicit 16-number matrix wins over separate
// parts; otherwise missing parts count as identity.
Mat LocalMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Mat m;
        std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
        return m;
    }
    Mat t = Identity(), r = Identity(), s = Identity();
    if (node.translation.size() == 3)
        t[12] = node.translation[0], t[13] = node.translation[1], t[14] = node.translation[2];
    if (node.rotation.size() == 4) {
        double x = node.rotation[0], y = node.rotation[1], z = node.rotation[2], w = node.rotation[3];
        double n = std::sqrt(x * x + y * y + z * z + w * w);
        // The rotation formula below holds only for unit quaternions, so the length is divided
        // out. An all-zero quaternion skips the division and comes out as the identity matrix.
        if (n > 0) x /= n, y /= n, z /= n, w /= n;
        r = {1 - 2 * (y * y + z * z),
             2 * (x * y + z * w),
             2 * (x * z - y * w),
             0,
             2 * (x * y - z * w),
             1 - 2 * (x * x + z * z),
             2 * (y * z + x * w),
             0,
             2 * (x * z + y * w),
             2 * (y * z - x * w),
             1 - 2 * (x * x + y * y),
             0,
             0,
             0,
             0,
             1};
    }
    if (node.scale.size() == 3) s[0] = node.scale[0], s[5] = node.scale[1], s[10] = node.scale[2];
    // Scale acts first, then rotation, then translation. Another order would skew the scale along
    // rotated axes or scale the offset.
    return Multiply(t, Multiply(r, s));
}

// Determinant of the upper left 3 by 3 part, leaving out the translation. Import uses just its
// sign: negative means that the transform mirrors, which reverses the winding of triangles.
double Determinant3(const Mat& m) {
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
           m[8] * (m[1] * m[6] - m[5] * m[2]);
}

// The sRGB transfer curve, since glTF stores colour factors as linear values. Input is clamped to
// 0..1 first, so brighter emission is cut to 1. For example, 0.5 becomes about 0.735.
float ToGamma(double linear) {
    double c = std::clamp(linear, 0.0, 1.0);
    return float(c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055);
}

// Turns accessor indices of the parsed model into plain arrays. Accessor checks the whole chain
// from accessor to view to buffer once, and Floats or Indices then copy the elements out by stride
// without further range checks. Any failure throws ContentError with the JSON path of the culprit.
class Reader {
public:
    Reader(const tinygltf::Model& m, const std::string& file) : _m(m), _file(file) {}

    [[noreturn]] void Fail(const std::string& where, const std::string& reason) const {
        throw ContentError(_file, where, reason);
    }

    // A checked view of an accessor's elements: `count` elements of `elemSize` bytes, `stride` apart.
    struct Span {
        // Points into the model's own buffer, so a Span is valid only while the model lives and
        // its buffers are left alone.
        const uint8_t* data = nullptr;
        size_t count = 0, stride = 0;
        int componentType = 0;
        bool normalized = false;
    };

    // `type` is the element shape the caller expects, such as VEC3, and `maxCount` the most
    // elements it will take. The limit is tested before anything is allocated, because Floats and
    // Indices size their output by the count.
    Span Accessor(int index, int type, const std::string& where, size_t maxCount) const {
        std::string path = "/accessors/" + std::to_string(index);
        if (index < 0 || size_t(index) >= _m.accessors.size())
            Fail(where, "no accessor " + std::to_string(index));
        const auto& a = _m.accessors[size_t(index)];
        if (a.type != type) Fail(path, "the accessor has the wrong type for " + where);
        if (a.sparse.isSparse) Fail(path, "sparse accessors are not supported");
        if (a.count > maxCount)
            Fail(path, "the accessor holds " + std::to_string(a.count) + " elements, more than the " +
                           std::to_string(maxCount) + " a model may have");
        int componentSize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
        int components = tinygltf::GetNumComponentsInType(uint32_t(a.type));
        if (componentSize <= 0 || components <= 0) Fail(path, "unknown component type");
        // Size of one element without padding: a VEC3 of floats takes 4 * 3 = 12 bytes.
        size_t elemSize = size_t(componentSize) * size_t(components);
        if (a.bufferView < 0 || size_t(a.bufferView) >= _m.bufferViews.size())
            Fail(path, "no buffer view " + std::to_string(a.bufferView));
        std::string viewPath = "/bufferViews/" + std::to_string(a.bufferView);
        const auto& view = _m.bufferViews[size_t(a.bufferView)];
        if (view.buffer < 0 || size_t(view.buffer) >= _m.buffers.size())
            Fail(viewPath, "no buffer " + std::to_string(view.buffer));
        const auto& buffer = _m.buffers[size_t(view.buffer)];
        if (view.byteLength > buffer.data.size() || view.byteOffset > buffer.data.size() - view.byteLength)
            Fail(viewPath, "the view's range lies past the end of buffer " + std::to_string(view.buffer) +
                               " (" + std::to_string(buffer.data.size()) + " bytes)");
        // A stride of zero means that the elements are tightly packed.
        size_t stride = view.byteStride ? view.byteStride : elemSize;
        if (stride < elemSize) Fail(viewPath, "the byte stride is smaller than an element");
        Span s;
        s.count = a.count;
        s.stride = stride;
        s.componentType = a.componentType;
        s.normalized = a.normalized;
        // The last element needs no padding after it: three 12-byte elements 16 apart need 16 * 2
        // + 12 = 44 bytes, not 48. An empty accessor is left out, since count - 1 would wrap
        // round.
        if (a.count > 0) {
            size_t last = stride * (a.count - 1) + elemSize; // count and stride are bounded: no overflow
            if (a.byteOffset > view.byteLength || last > view.byteLength - a.byteOffset)
                Fail(path, "the accessor reads past the end of its buffer view (" +
                               std::to_string(view.byteLength) + " bytes)");
        }
        s.data = buffer.data.data() + view.byteOffset + a.byteOffset;
        return s;
    }

    // Returns count * components floats without gaps, so component c of element i is at i *
    // components + c. Bytes and shorts are divided by their largest value, which turns byte 51
    // into 0.2.
    std::vector<float> Floats(const Span& s, int components, const std::string& where) const {
        std::vector<float> out(s.count * size_t(components));
        for (size_t i = 0; i < s.count; ++i)
            for (int c = 0; c < components; ++c) {
                const uint8_t* p = s.data + i * s.stride;
                float v = 0;
                switch (s.componentType) {
                case FLOAT:
                    // Copied bytewise, because the offsets in a file need not be aligned for a
                    // float.
                    std::memcpy(&v, p + size_t(c) * 4, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    v = p[c] / 255.0f;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t u;
                    std::memcpy(&u, p + size_t(c) * 2, 2);
                    v = u / 65535.0f;
                    break;
                }
                default:
                    Fail(where, "unsupported component type " + std::to_string(s.componentType));
                }
                // One NaN or infinity would spread through the transforms and normal sums made
                // from these numbers, so the model is refused here.
                if (!std::isfinite(v)) Fail(where, "the data holds a number that is not finite");
                out[i * size_t(components) + size_t(c)] = v;
            }
        return out;
    }

    // Widens every index to 32 bits. The values are not compared with a vertex count here; Import
    // does that, as it knows how many vertices the primitive has.
    std::vector<uint32_t> Indices(const Span& s, const std::string& where) const {
        std::vector<uint32_t> out(s.count);
        for (size_t i = 0; i < s.count; ++i) {
            const uint8_t* p = s.data + i * s.stride;
            switch (s.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                out[i] = p[0];
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t u;
                std::memcpy(&u, p, 2);
                out[i] = u;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                std::memcpy(&out[i], p, 4);
                break;
            default:
                Fail(where, "indices must be unsigned bytes, shorts or ints");
            }
        }
        return out;
    }

private:
    // Both are references: the model and the file name must outlive the Reader. In Import all
    // three are locals or parameters of the same call.
    const tinygltf::Model& _m;
    const std::string& _file;
};

// Converts one glTF material, or gives a plain default for a negative index. `usedImages` is
// shared by all calls of an import and gathers the image indices that materials need, in order of
// first use.
ImportedMaterial ReadMaterial(const tinygltf::Model& m, int index, const Reader& reader,
                              std::vector<int>& usedImages) {
    ImportedMaterial out;
    if (index < 0) {
        out.name = "Default";
        out.glossiness = 0.2f;
        return out;
    }
    if (size_t(index) >= m.materials.size())
        reader.Fail("/materials", "no material " + std::to_string(index));
    const auto& mat = m.materials[size_t(index)];
    std::string path = "/materials/" + std::to_string(index);
    out.name = mat.name.empty() ? "Material" + std::to_string(index) : mat.name;
    const auto& pbr = mat.pbrMetallicRoughness;
    // Only the colour channels go through the curve; alpha is a coverage and stays linear.
    if (pbr.baseColorFactor.size() == 4)
        out.color = {ToGamma(pbr.baseColorFactor[0]), ToGamma(pbr.baseColorFactor[1]),
                     ToGamma(pbr.baseColorFactor[2]), float(std::clamp(pbr.baseColorFactor[3], 0.0, 1.0))};
    if (mat.emissiveFactor.size() == 3)
        out.emission = {ToGamma(mat.emissiveFactor[0]), ToGamma(mat.emissiveFactor[1]),
                        ToGamma(mat.emissiveFactor[2]), 1};
    // Glossiness is the opposite of roughness: 0.3 rough gives 0.7 glossy.
    out.glossiness = float(std::clamp(1.0 - pbr.roughnessFactor, 0.0, 1.0));
    out.transparent = mat.alphaMode == "BLEND";
    out.unlit = mat.extensions.count("KHR_materials_unlit") > 0;
    if (int t = pbr.baseColorTexture.index; t >= 0) {
        if (size_t(t) >= m.textures.size()) reader.Fail(path, "no texture " + std::to_string(t));
        const auto& tex = m.textures[size_t(t)];
        if (tex.source < 0 || size_t(tex.source) >= m.images.size())
            reader.Fail("/textures/" + std::to_string(t), "no image " + std::to_string(tex.source));
        auto found = std::find(usedImages.begin(), usedImages.end(), tex.source);
        // The material stores a position in `usedImages`, not the glTF index. If materials use
        // sources 3, 1 and 3, they get 0, 1 and 0, and the list ends as {3, 1}. Import later fills
        // out.images in this same order.
        out.image = int(found - usedImages.begin());
        if (found == usedImages.end()) usedImages.push_back(tex.source);
        if (tex.sampler >= 0 && size_t(tex.sampler) < m.samplers.size()) {
            const auto& sampler = m.samplers[size_t(tex.sampler)];
            out.pointFilter = sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST;
            out.repeat = sampler.wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
        }
    }
    return out;
}

// How deep the JSON nests and about how many values it holds, strings skipped. The parser below
// walks nested values recursively and keeps every value twice over (its document, then the model's
// structures, a few hundred bytes for each entry of a top-level list), so a hostile file must be
// refused before it gets there: a 15 MB file of a million empty scenes took 658 MB.
struct JsonShape {
    int deepest = 0;
    size_t values = 1; // a value before every comma, one for each container, and the first
};

// A single pass without recursion or allocation, so its own cost does not depend on the nesting.
// For {"a":[1,2]} it counts the first value, two containers and one comma: 4 values, 2 deep. An
// empty container counts one too many, so well-formed JSON is never underestimated.
JsonShape ShapeOf(const uint8_t* text, size_t size) {
    JsonShape shape;
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < size; ++i) {
        uint8_t c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets or commas inside strings are not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            shape.deepest = std::max(shape.deepest, ++depth);
            ++shape.values;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',') {
            ++shape.values;
        }
    }
    return shape;
}

} // namespace

// Loads a .gltf or .glb and flattens its scene into one vertex list with a submesh for each
// material. The JSON's shape is checked first, then tinygltf parses it and calls back for files
// and pictures. After that the node tree is walked, each primitive is validated and appended in
// world space, and the used images are moved out last. Any failure throws, so a caller never gets
// half a model.
ImportedModel GltfImporter::Import(const std::string& fullPath, const std::string& file,
                                   const std::string& contentDir) {
    std::vector<uint8_t> bytes = ContentFiles::Read(fullPath, file);
    LoadContext ctx;
    ctx.file = file;
    ctx.contentDir = contentDir;

    tinygltf::Model model;
    ctx.model = &model;
    tinygltf::TinyGLTF loader;
    // The callbacks get `ctx` as their user pointer, which is how their results and the byte total
    // reach this function. It must stay alive for as long as the loader may call them.
    loader.SetImageLoader(&LoadImageData, &ctx);
    loader.SetFsCallbacks({&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, &ctx});
    std::string err, warn;
    std::string baseDir = fs::path(fullPath).parent_path().string();
    // A binary model starts with these four bytes, so the content decides the format, not the file
    // extension.
    bool binary = bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "glTF");
    size_t jsonStart = 0, jsonSize = bytes.size();
    // In a binary file a 12-byte header is followed by the JSON chunk's length, its type and, from
    // byte 20, its text. The length is only a claim, so it is cut to what is there: 5000 claimed
    // in a file of 1000 bytes scans 980. A shorter file is scanned whole and left to the loader.
    if (binary && bytes.size() >= 20) {
        uint32_t chunk = 0;
        std::memcpy(&chunk, bytes.data() + 12, 4);
        jsonStart = 20, jsonSize = std::min<size_t>(chunk, bytes.size() - 20);
    }
    const JsonShape shape = ShapeOf(bytes.data() + jsonStart, jsonSize);
    if (shape.deepest > MAX_NESTING)
        throw ContentError(file, "", "the JSON nests deeper than " + std::to_string(MAX_NESTING) + " levels");
    if (shape.values > MAX_JSON_VALUES)
        throw ContentError(file, "",
                           "the JSON holds more than " + std::to_string(MAX_JSON_VALUES) + " values");
    bool ok = false;
    // An exception from the parser leaves `ok` false, so it ends in the same ContentError as an
    // ordinary failure.
    try {
        ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), unsigned(bytes.size()),
                                                  baseDir)
                    : loader.LoadASCIIFromString(&model, &err, &warn,
                                                 reinterpret_cast<const char*>(bytes.data()),
                                                 unsigned(bytes.size()), baseDir);
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) {
        // The callbacks end their messages with a newline, which would otherwise stay at the end
        // of the reported reason.
        while (!err.empty() && (err.back() == '\n' || err.back() == ' '))
            err.pop_back();
        throw ContentError(
            file, "", "not a readable glTF model: " + (err.empty() ? std::string("unknown error") : err));
    }
    Reader reader(model, file);

    // Nodes to draw: the default scene's trees, walked with a stack; a node met twice is a cycle.
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        // A file that names no default scene gets its first one.
        int s = model.defaultScene >= 0 ? model.defaultScene : 0;
        if (size_t(s) >= model.scenes.size()) reader.Fail("/scene", "no scene " + std::to_string(s));
        roots = model.scenes[size_t(s)].nodes;
    } else {
        // Without scenes, the roots are the nodes that nobody lists as a child. Child indices out
        // of range are passed over here and reported when the walk reaches them. Nodes that only
        // form a ring have no root, and are never drawn.
        std::vector<bool> isChild(model.nodes.size());
        for (const auto& n : model.nodes)
            for (int c : n.children)
                if (c >= 0 && size_t(c) < isChild.size()) isChild[size_t(c)] = true;
        for (size_t i = 0; i < model.nodes.size(); ++i)
            if (!isChild[i]) roots.push_back(int(i));
    }

    ImportedModel out;
    std::vector<int> submeshOfMaterial; // glTF material (+1) -> submesh index
    std::vector<int> usedImages;
    std::vector<bool> visited(model.nodes.size());
    std::vector<std::pair<int, Mat>> stack;
    // Pushed backwards, so that nodes are popped in the file's order. That order decides how
    // vertices, submeshes and materials are numbered.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back({*it, Identity()});
    while (!stack.empty()) {
        // A copy, not a reference: the entry is removed at once, and the pushes below may move the
        // stack's storage.
        auto [ni, parent] = stack.back();
        stack.pop_back();
        if (ni < 0 || size_t(ni) >= model.nodes.size())
            reader.Fail("/nodes", "no node " + std::to_string(ni));
        std::string nodePath = "/nodes/" + std::to_string(ni);
        if (visited[size_t(ni)]) reader.Fail(nodePath, "the node appears twice in the scene's tree");
        visited[size_t(ni)] = true;
        const auto& node = model.nodes[size_t(ni)];
        // The parent's matrix goes on the left, so a point passes through the node's own transform
        // first and then through its ancestors'.
        Mat world = Multiply(parent, LocalMatrix(node));
        for (double v : world)
            if (!std::isfinite(v)) reader.Fail(nodePath, "the node's transform is not finite");
        // Children are queued before the mesh test below, so a node that only groups others still
        // passes its transform on.
        for (auto c = node.children.rbegin(); c != node.children.rend(); ++c)
            stack.push_back({*c, world});
        if (node.mesh < 0) continue;
        if (size_t(node.mesh) >= model.meshes.size())
            reader.Fail(nodePath, "no mesh " + std::to_string(node.mesh));
        bool mirrored = Determinant3(world) < 0;
        // Normals go through the inverse transpose; its cofactor form needs no division.
        const Mat& w = world;
        std::array<double, 9> normalM = {
            w[5] * w[10] - w[6] * w[9], w[6] * w[8] - w[4] * w[10], w[4] * w[9] - w[5] * w[8],
            w[9] * w[2] - w[10] * w[1], w[10] * w[0] - w[8] * w[2], w[8] * w[1] - w[9] * w[0],
            w[1] * w[6] - w[2] * w[5],  w[2] * w[4] - w[0] * w[6],  w[0] * w[5] - w[1] * w[4]};
        const auto& mesh = model.meshes[size_t(node.mesh)];
        for (size_t pi = 0; pi < mesh.primitives.size(); ++pi) {
            const auto& prim = mesh.primitives[pi];
            std::string primPath =
                "/meshes/" + std::to_string(node.mesh) + "/primitives/" + std::to_string(pi);
            // A mode of -1 means that the file gave none, for which glTF prescribes triangles.
            if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES)
                reader.Fail(primPath, "only triangle lists are supported");
            auto pos = prim.attributes.find("POSITION");
            if (pos == prim.attributes.end()) reader.Fail(primPath, "the primitive has no POSITION");
            // Cannot wrap round: each primitive's count is capped by the room left, so the total
            // never exceeds MAX_VERTICES.
            size_t room = MAX_VERTICES - out.vertices.size();
            auto posSpan =
                reader.Accessor(pos->second, TINYGLTF_TYPE_VEC3, primPath + "/attributes/POSITION", room);
            if (posSpan.componentType != FLOAT) reader.Fail(primPath, "positions must be floats");
            std::vector<float> p = reader.Floats(posSpan, 3, primPath);
            size_t n = posSpan.count;
            std::vector<float> nrm, uv;
            if (auto a = prim.attributes.find("NORMAL"); a != prim.attributes.end()) {
                auto s = reader.Accessor(a->second, TINYGLTF_TYPE_VEC3, primPath + "/attributes/NORMAL", n);
                // More than n elements were already refused by Accessor, so this catches the case
                // of too few. The vertex loop reads every array with the same i and relies on
                // equal lengths.
                if (s.count != n) reader.Fail(primPath, "NORMAL and POSITION counts differ");
                nrm = reader.Floats(s, 3, primPath);
            }
            if (auto a = prim.attributes.find("TEXCOORD_0"); a != prim.attributes.end()) {
                auto s =
                    reader.Accessor(a->second, TINYGLTF_TYPE_VEC2, primPath + "/attributes/TEXCOORD_0", n);
                if (s.count != n) reader.Fail(primPath, "TEXCOORD_0 and POSITION counts differ");
                uv = reader.Floats(s, 2, primPath);
            }
            std::vector<uint32_t> idx;
            if (prim.indices >= 0) {
                auto s =
                    reader.Accessor(prim.indices, TINYGLTF_TYPE_SCALAR, primPath + "/indices", MAX_INDICES);
                idx = reader.Indices(s, primPath + "/indices");
            } else {
                // Without indices the vertices are taken three at a time in order, so 0, 1, 2 and
                // so on lets the rest of the code treat both cases alike.
                idx.resize(n);
                for (size_t i = 0; i < n; ++i)
                    idx[i] = uint32_t(i);
            }
            if (idx.size() % 3) reader.Fail(primPath, "the index count is not a multiple of 3");
            // Indices count from the primitive's own first vertex, so they are compared with n
            // before `base` is added. Past this point they are used to address the vertex arrays
            // unchecked.
            for (uint32_t i : idx)
                if (i >= n)
                    reader.Fail(primPath + "/indices", "index " + std::to_string(i) + " is out of range (" +
                                                           std::to_string(n) + " vertices)");

            if (prim.material >= 0 && size_t(prim.material) >= model.materials.size())
                reader.Fail(primPath + "/material", "no material " + std::to_string(prim.material));
            // Slot 0 stands for "no material" and glTF material m uses slot m + 1. An entry of -1
            // means that no submesh exists for it yet.
            int slotKey = prim.material < 0 ? 0 : prim.material + 1;
            if (size_t(slotKey) >= submeshOfMaterial.size())
                submeshOfMaterial.resize(size_t(slotKey) + 1, -1);
            int& sub = submeshOfMaterial[size_t(slotKey)];
            if (sub < 0) {
                sub = int(out.submeshes.size());
                // A submesh and its material are added together, so both lists share an index.
                // Primitives with the same material, even from different nodes, end up in one
                // submesh.
                out.submeshes.emplace_back();
                out.materials.push_back(ReadMaterial(model, prim.material, reader, usedImages));
            }
            auto& tris = out.submeshes[size_t(sub)];
            if (tris.size() + idx.size() > MAX_INDICES)
                reader.Fail(primPath, "the model has more than " + std::to_string(MAX_INDICES) + " indices");

            uint32_t base = uint32_t(out.vertices.size());
            for (size_t i = 0; i < n; ++i) {
                double x = p[i * 3], y = p[i * 3 + 1], z = p[i * 3 + 2];
                double wx = w[0] * x + w[4] * y + w[8] * z + w[12];
                double wy = w[1] * x + w[5] * y + w[9] * z + w[13];
                double wz = w[2] * x + w[6] * y + w[10] * z + w[14];
                // X is negated after the world transform to change handedness, so (1, 2, 3) under
                // an identity transform is stored as (-1, 2, 3).
                out.vertices.push_back({float(-wx), float(wy), float(wz)});
                // V is turned over, as glTF counts it from the top: 0.25 becomes 0.75. Vertices
                // without coordinates get zeros, which keeps `uv` as long as `vertices`.
                if (!uv.empty())
                    out.uv.push_back({uv[i * 2], 1.0f - uv[i * 2 + 1]});
                else
                    out.uv.push_back({0, 0});
                if (!nrm.empty()) {
                    double a = nrm[i * 3], b = nrm[i * 3 + 1], c = nrm[i * 3 + 2];
                    Vector3 nn{float(-(normalM[0] * a + normalM[3] * b + normalM[6] * c)),
                               float(normalM[1] * a + normalM[4] * b + normalM[7] * c),
                               float(normalM[2] * a + normalM[5] * b + normalM[8] * c)};
                    out.normals.push_back(nn.Normalized());
                } else {
                    // A placeholder that keeps the lists equally long, and the starting value for
                    // the sums of face normals below.
                    out.normals.push_back(Vector3::Zero());
                }
            }
            // Our fronts have Cross(b - a, c - a) outwards, as the file's do; mirroring X flips that
            // cross product, so each triangle turns round, unless the node mirrors it back.
            for (size_t i = 0; i < idx.size(); i += 3) {
                // With base 10 and no mirroring, the file's triangle 0, 1, 2 is stored as 10, 12,
                // 11.
                uint32_t a = base + idx[i], b = base + idx[i + 1], c = base + idx[i + 2];
                if (!mirrored) std::swap(b, c);
                tris.insert(tris.end(), {a, b, c});
            }
            if (nrm.empty()) {
                // Smooth normals for primitives that bring none. The same swap as above must be
                // made here, or the faces would point inwards. The cross product is left at its
                // full length, twice the triangle's area, so large faces weigh more at a shared
                // vertex.
                for (size_t i = 0; i < idx.size(); i += 3) {
                    uint32_t a = base + idx[i], b = base + idx[i + 1], c = base + idx[i + 2];
                    if (!mirrored) std::swap(b, c);
                    Vector3 face =
                        Vector3::Cross(out.vertices[b] - out.vertices[a], out.vertices[c] - out.vertices[a]);
                    out.normals[a] += face, out.normals[b] += face, out.normals[c] += face;
                }
                // Starts at `base`, so only the sums of this primitive are normalised and earlier
                // normals stay as they are.
                for (size_t i = base; i < out.normals.size(); ++i)
                    out.normals[i] = out.normals[i].Normalized();
            }
        }
    }
    if (out.vertices.empty()) throw ContentError(file, "", "the model's scene has no triangles");
    // Follows the order of `usedImages`, which makes each material's image number an index into
    // out.images. Every source is listed once, so its picture can be moved out; pictures that no
    // material uses are dropped with `ctx`.
    for (int source : usedImages) {
        auto found = ctx.images.find(source);
        if (found == ctx.images.end() || found->second.Empty())
            reader.Fail("/images/" + std::to_string(source), "the image could not be read");
        out.images.push_back(std::move(found->second));
    }
    return out;
}

} // namespace engine
