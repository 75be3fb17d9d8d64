/*
 * Turns one Model into the text of a self-contained glTF 2.0 document. Parts are merged by finish,
 * and each finish in use becomes one material and one primitive of a single mesh. Their pictures,
 * vertices and indices are appended to one byte buffer, while views and accessors record where
 * each block lies. The buffer is embedded as base64 at the end, once it has stopped growing. Keys
 * keep the order in which they are inserted, so the text is laid out the same way each time.
 */
#include "GltfWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace modelgen {

namespace {

using nlohmann::ordered_json;

// Each three bytes become four characters, with '=' standing in for missing bytes at the end. The
// single byte 0x4D gives "TQ==", and empty input gives an empty string.
std::string Base64(const std::vector<unsigned char>& data) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (size_t i = 0; i < data.size(); i += 3) {
        uint32_t v = uint32_t(data[i]) << 16;
        if (i + 1 < data.size()) v |= uint32_t(data[i + 1]) << 8;
        if (i + 2 < data.size()) v |= data[i + 2];
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < data.size() ? table[(v >> 6) & 63] : '=';
        out += i + 2 < data.size() ? table[v & 63] : '=';
    }
    return out;
}

// glTF colour factors are linear, while finishes are given in sRGB. Input outside 0..1 is clamped
// first; 0.5 comes out as 0.214041.
double ToLinear(float srgb) {
    double c = std::clamp(double(srgb), 0.0, 1.0);
    double l = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    return std::round(l * 1e6) / 1e6; // short, stable numbers in the file
}

struct Bytes {
    std::vector<unsigned char> data;
    // Copies the value's bytes in the machine's own order. glTF data is little-endian, so this
    // relies on a little-endian host, and T must be plain data.
    template <typename T> void Put(const T& v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        data.insert(data.end(), b, b + sizeof(T));
    }
    // Pads with zeros to a multiple of four, so that the floats or indices written next start on a
    // valid offset. Three 16-bit indices take 6 bytes and are padded to 8.
    void Align() {
        while (data.size() % 4)
            data.push_back(0);
    }
};

} // namespace

std::string WriteGltf(const Model& model) {
    ordered_json doc;
    doc["asset"] = {{"version", "2.0"}, {"generator", "quorvel modelgen"}};
    doc["scene"] = 0;
    doc["scenes"] = ordered_json::array({{{"nodes", {0}}}});
    doc["nodes"] = ordered_json::array({{{"name", model.name}, {"mesh", 0}}});
    Bytes buffer;
    ordered_json views = ordered_json::array(), accessors = ordered_json::array(),
                 primitives = ordered_json::array();
    ordered_json materials = ordered_json::array(), textures = ordered_json::array(),
                 images = ordered_json::array();
    bool unlitUsed = false;
    // Call it straight after writing a block: the length is whatever has been added since `start`.
    // It has to come before Align, or the padding would be counted as data.
    auto view = [&](size_t start, int target) {
        views.push_back({{"buffer", 0},
                         {"byteOffset", start},
                         {"byteLength", buffer.data.size() - start},
                         {"target", target}});
        return int(views.size() - 1);
    };
    for (size_t f = 0; f < model.finishes.size(); ++f) {
        Part merged;
        for (const auto& part : model.parts)
            if (part.material == int(f)) merged.Append(part);
        // A finish without triangles gets no material, so material numbers in the file can be
        // lower than finish numbers. This also ensures there are vertices for the front() call
        // below.
        if (merged.idx.empty()) continue;
        const Finish& fin = model.finishes[f];
        ordered_json mat = {{"name", fin.name}};
        ordered_json pbr = {{"baseColorFactor", {ToLinear(fin.r), ToLinear(fin.g), ToLinear(fin.b), fin.a}},
                            {"metallicFactor", fin.metallic},
                            {"roughnessFactor", fin.roughness}};
        if (!fin.png.empty()) {
            size_t start = buffer.data.size();
            buffer.data.insert(buffer.data.end(), fin.png.begin(), fin.png.end());
            int v = int(views.size());
            // Written out by hand because `view` adds a target, which is meant for vertex and
            // index data and not for images.
            views.push_back({{"buffer", 0}, {"byteOffset", start}, {"byteLength", fin.png.size()}});
            buffer.Align();
            images.push_back({{"bufferView", v}, {"mimeType", "image/png"}});
            textures.push_back({{"source", images.size() - 1}});
            pbr["baseColorTexture"] = {{"index", textures.size() - 1}};
        }
        mat["pbrMetallicRoughness"] = pbr;
        if (fin.glow > 0)
            mat["emissiveFactor"] = {ToLinear(fin.r * fin.glow), ToLinear(fin.g * fin.glow),
                                     ToLinear(fin.b * fin.glow)};
        if (fin.a < 1) mat["alphaMode"] = "BLEND";
        if (fin.unlit)
            mat["extensions"] = {{"KHR_materials_unlit", ordered_json::object()}}, unlitUsed = true;
        materials.push_back(mat);

        // glTF requires the smallest and largest corner on the position accessor.
        Vector3 lo = merged.p.front(), hi = lo;
        for (const auto& q : merged.p)
            lo = Vector3::Min(lo, q), hi = Vector3::Max(hi, q);
        size_t start = buffer.data.size();
        for (const auto& q : merged.p)
            buffer.Put(q.x), buffer.Put(q.y), buffer.Put(q.z);
        int pv = view(start, 34962);
        start = buffer.data.size();
        for (const auto& q : merged.n)
            buffer.Put(q.x), buffer.Put(q.y), buffer.Put(q.z);
        int nv = view(start, 34962);
        start = buffer.data.size();
        for (const auto& q : merged.uv)
            buffer.Put(q.x), buffer.Put(q.y);
        int tv = view(start, 34962);
        start = buffer.data.size();
        // At most 65535 vertices keeps the highest 16-bit index at 65534; glTF does not allow
        // 65535 as an index of that size. Larger meshes switch to 32 bits, and the component type
        // below must follow the same flag.
        bool small = merged.p.size() < 65536;
        for (uint32_t i : merged.idx)
            small ? buffer.Put(uint16_t(i)) : buffer.Put(i);
        int iv = view(start, 34963);
        buffer.Align();
        size_t count = merged.p.size();
        // The four accessors are pushed in the order position, normal, texture coordinate, index.
        // The primitive refers to them as `first` to `first + 3`, so that order must not change.
        int first = int(accessors.size());
        accessors.push_back({{"bufferView", pv},
                             {"componentType", 5126},
                             {"count", count},
                             {"type", "VEC3"},
                             {"min", {lo.x, lo.y, lo.z}},
                             {"max", {hi.x, hi.y, hi.z}}});
        accessors.push_back(
            {{"bufferView", nv}, {"componentType", 5126}, {"count", count}, {"type", "VEC3"}});
        accessors.push_back(
            {{"bufferView", tv}, {"componentType", 5126}, {"count", count}, {"type", "VEC2"}});
        accessors.push_back({{"bufferView", iv},
                             {"componentType", small ? 5123 : 5125},
                             {"count", merged.idx.size()},
                             {"type", "SCALAR"}});
        primitives.push_back(
            {{"attributes", {{"POSITION", first}, {"NORMAL", first + 1}, {"TEXCOORD_0", first + 2}}},
             {"indices", first + 3},
             {"material", materials.size() - 1}});
    }
    doc["meshes"] = ordered_json::array({{{"name", model.name}, {"primitives", primitives}}});
    doc["materials"] = materials;
    // Left out when empty, since glTF does not allow empty arrays here.
    if (!textures.empty()) doc["textures"] = textures, doc["images"] = images;
    if (unlitUsed) doc["extensionsUsed"] = {"KHR_materials_unlit"};
    doc["accessors"] = accessors;
    doc["bufferViews"] = views;
    // Comes after the loop because both the length and the encoded text need the complete buffer.
    doc["buffers"] =
        ordered_json::array({{{"byteLength", buffer.data.size()},
                              {"uri", "data:application/octet-stream;base64," + Base64(buffer.data)}}});
    return doc.dump(1) + "\n";
}

} // namespace modelgen
