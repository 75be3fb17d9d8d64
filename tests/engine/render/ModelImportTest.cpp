// Pictures and glTF models named by content ("_file") load through the real asset database, and
// every damaged or oversized file is a content error naming it, never a crash.
#include "engine/assets/AssetDatabase.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TempContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

using namespace engine;
using namespace std::string_literals;
using nlohmann::json;

namespace {

// Binary mode keeps picture bytes unchanged. A fixture that cannot be opened comes back as an
// empty string, which then fails later, in the JSON parse or the image load.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(QUORVEL_SOURCE_DIR) + "/tests/engine/render/models/" + name,
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Encodes a picture of a single colour in memory. The pixels are passed on as tightly packed RGBA,
// so Color32 must stay four bytes in that order.
std::string Png(int w, int h, Color32 c) {
    std::vector<Color32> pixels(size_t(w) * size_t(h), c);
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            // The context is the output string. Appending keeps the result right even if the
            // encoder delivers it in several pieces.
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size));
        },
        &out, w, h, 4, pixels.data(), w * 4);
    return out;
}

const char* MESH_ASSET = R"({"type": "Mesh", "fields": {"_file": "models/Quad.gltf"}})";

// The hand-made textured quad, changed by `edit`, as a content folder.
std::map<std::string, std::string> QuadContent(const std::function<void(json&)>& edit = {}) {
    // Parsed afresh on each call, so an edit in one case never reaches the next. Without an edit
    // the empty function tests false and the document is written out as it was read.
    json doc = json::parse(ReadFixture("TexturedQuad.gltf"));
    if (edit) edit(doc);
    // The asset file "models/Quad.asset.json" is what gives the mesh its lookup name,
    // "models/Quad"; the other two files are reached through it.
    return {{"models/Quad.gltf", doc.dump()},
            {"models/Checker.png", ReadFixture("Checker.png")},
            {"models/Quad.asset.json", MESH_ASSET}};
}

} // namespace

TEST(TextureFile, PngNamedByContentLoadsItsPixels) {
    TempContent content(
        {{"icons/Dot.png", Png(3, 2, {10, 20, 30, 255})},
         {"icons/Dot.asset.json",
          R"({"type": "Texture2D", "fields": {"_file": "icons/Dot.png", "_filter": "Point"}})"}});
    AssetDatabase db(content.Dir());
    auto* t = db.Find<Texture2D>("icons/Dot");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), 3);
    EXPECT_EQ(t->Height(), 2);
    // The far corner of a 3x2 picture. Reading it shows that the row length and height were kept,
    // though a single-colour picture cannot show a flip.
    EXPECT_EQ(t->Pixels().Pixel(2, 1), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(t->Filter(), FilterMode::Point);
}

TEST(TextureFile, BadPicturesNameTheFile) {
    // An error is the file, then a JSON pointer to the place in it, then the reason. A bad path is
    // blamed on the asset that names it, while a bad picture is blamed on the picture itself, with
    // "/" as the place.
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        std::string error;
    } cases[] = {
        {"wider than the limit (read from the header)",
         {{"t/Big.png", Png(4097, 1, {})},
          {"t/Big.asset.json", R"({"type": "Texture2D", "fields": {"_file": "t/Big.png"}})"}},
         "t/Big.png: /: the image is 4097x1, larger than 4096x4096"},
        {"missing",
         {{"t/A.asset.json", R"({"type": "Texture2D", "fields": {"_file": "t/None.png"}})"}},
         "t/A.asset.json: /fields/_file: no file 't/None.png'"},
        {"outside the content folder",
         {{"t/A.asset.json",
           R"({"type": "Texture2D", "children": [{"name": "Up", "type": "Texture2D", "fields": {"_file": "../A.png"}}]})"}},
         "t/A.asset.json: /children/0/fields/_file: '../A.png' is not a path inside the content folder"},
        {"not a picture",
         {{"t/A.png", "this is text"},
          {"t/A.asset.json", R"({"type": "Texture2D", "fields": {"_file": "t/A.png"}})"}},
         "t/A.png: /: not a readable image"},
        {"truncated",
         {{"t/A.png", Png(8, 8, {1, 2, 3, 255}).substr(0, 40)},
          {"t/A.asset.json", R"({"type": "Texture2D", "fields": {"_file": "t/A.png"}})"}},
         "t/A.png: /: the image data is damaged"},
    };
    // Compares just the start of the message, so text may follow the expected part. The truncated
    // case keeps 40 bytes: 8 of signature and 25 of header chunk survive, so the size is readable
    // and the failure comes in the pixel data.
    for (const auto& c : cases) {
        TempContent content(c.files);
        EXPECT_EQ(ContentLoadError(content).substr(0, c.error.size()), c.error) << c.what;
    }
}

TEST(TextureFile, LinkOutOfTheContentFolderIsRefused) {
    TempContent outside({{"Secret.png", Png(2, 2, {9, 9, 9, 255})}});
    TempContent content(
        {{"t/A.asset.json", std::string(R"({"type": "Texture2D", "fields": {"_file": "t/Link.png"}})")}});
    // The "t" folder already exists because the asset file was written into it. The link's own
    // path looks as if it stays inside the content folder; only following it shows that it leaves.
    std::filesystem::create_symlink(outside.Dir() + "/Secret.png", content.Dir() + "/t/Link.png");
    EXPECT_EQ(ContentLoadError(content),
              "t/A.asset.json: /fields/_file: 't/Link.png' leads outside the content folder");
}

TEST(ModelFile, GltfBecomesAMeshWithItsMaterialAndTexture) {
    TempContent content(QuadContent());
    AssetDatabase db(content.Dir());
    auto* mesh = db.Find<Mesh>("models/Quad");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->Vertices().size(), 4u);
    ASSERT_EQ(mesh->SubMeshCount(), 1);
    EXPECT_EQ(mesh->GetTriangles(0).size(), 6u);
    // The file's right-handed +X is our -X; its top-left texture origin is our bottom-left.
    EXPECT_EQ(mesh->Vertices()[1], (Vector3{-1, -1, 0}));
    EXPECT_EQ(mesh->UV()[0], (Vector2{0, 0}));
    EXPECT_EQ(mesh->Normals()[0], (Vector3{0, 0, 1}));
    // Fronts face the file's +Z, which stays our +Z: Cross(b - a, c - a) points along the normal.
    const auto& t = mesh->GetTriangles(0);
    // Mirroring X alone would turn each triangle round, so the importer also has to reverse the
    // corner order for this cross product to agree with the normal.
    const auto& v = mesh->Vertices();
    EXPECT_GT(Vector3::Cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]).z, 0);
    Material* m = mesh->ModelMaterial(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Shader(), ShaderKind::Unlit);
    ASSERT_NE(m->MainTexture(), nullptr);
    EXPECT_EQ(m->MainTexture()->Filter(), FilterMode::Point);
    EXPECT_EQ(m->MainTexture()->WrapMode(), TextureWrapMode::Repeat) << "the file's default";
    EXPECT_EQ(m->MainTexture()->Pixels().Pixel(0, 0), (Color32{255, 0, 0, 255}));
    // Extents are half the size, so the quad runs from -1 to 1 in x and y and is flat in z.
    EXPECT_EQ(mesh->GetBounds().extents, (Vector3{1, 1, 0}));
}

TEST(ModelFile, SubmeshPerMaterialAndNodeTransformsApply) {
    // Adds a second mesh that reuses the quad's positions and indices but has another material and
    // no normals, placed by a new node under the first. The picture is not used by the new
    // material.
    TempContent content(QuadContent([](json& d) {
        d["materials"].push_back({{"name", "Red"},
                                  {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 0.5}}}},
                                  {"alphaMode", "BLEND"}});
        d["meshes"].push_back(
            {{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 3}, {"material", 1}}}}});
        d["nodes"][0]["children"] = {1};
        d["nodes"].push_back({{"mesh", 1}, {"translation", {0, 0, 2}}, {"scale", {2, 2, 2}}});
    }));
    AssetDatabase db(content.Dir());
    auto* mesh = db.Find<Mesh>("models/Quad");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->SubMeshCount(), 2);
    // Reusing the accessors does not share vertices in the result: each mesh adds its own 4, so
    // the second starts at vertex 4.
    EXPECT_EQ(mesh->Vertices().size(), 8u);
    // The corner (1, -1, 0), already mirrored in X, is scaled to (2, -2, 0) and then moved by 2 in
    // z. Translating before scaling would give z = 4.
    EXPECT_EQ(mesh->Vertices()[4], (Vector3{2, -2, 2}));
    // Normals the file leaves out come from the faces, facing the same way as the file's.
    EXPECT_NEAR(mesh->Normals()[4].z, 1, 1e-5f);
    Material* red = mesh->ModelMaterial(1);
    ASSERT_NE(red, nullptr);
    // Transparency comes from the "BLEND" mode, and the alpha of the base colour is carried over
    // as it is.
    EXPECT_EQ(red->Mode(), RenderMode::Transparent);
    EXPECT_EQ(red->GetColor(), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(red->MainTexture(), nullptr);
}

// Each case breaks one thing in the quad that otherwise loads, so the message can be tied to that
// edit. For the accessor case, 5 positions of 12 bytes need 60, and the view holds 48.
TEST(ModelFile, DamagedFilesAreContentErrorsNamingThem) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::string error;
    } cases[] = {
        {"index out of range",
         [](json& d) {
             // Points the indices at a new view and a new buffer holding three two-byte indices, 6
             // bytes in total. All sizes agree, so nothing but the value 9 is wrong: the quad has
             // vertices 0 to 3.
             d["accessors"][3]["bufferView"] = 4, d["accessors"][3]["count"] = 3,
             d["bufferViews"].push_back({{"buffer", 1}, {"byteLength", 6}}),
             d["buffers"].push_back(
                 {{"byteLength", 6}, {"uri", "data:application/octet-stream;base64,AAABAAkA"}});
         },
         "models/Quad.gltf: /meshes/0/primitives/0/indices: index 9 is out of range (4 vertices)"},
        {"accessor past its view", [](json& d) { d["accessors"][0]["count"] = 5; },
         "models/Quad.gltf: /accessors/0: the accessor reads past the end of its buffer view (48 bytes)"},
        {"view past its buffer", [](json& d) { d["bufferViews"][3]["byteLength"] = 4000; },
         "models/Quad.gltf: /bufferViews/3: the view's range lies past the end of buffer 0"},
        {"huge count", [](json& d) { d["accessors"][3]["count"] = 4000000000ll; },
         "models/Quad.gltf: /accessors/3: the accessor holds 4000000000 elements, more than"},
        {"buffer shorter than it says", [](json& d) { d["buffers"][0]["byteLength"] = 400; },
         "models/Quad.gltf: /: not a readable glTF model"},
        {"missing buffer file", [](json& d) { d["buffers"][0]["uri"] = "Nothing.bin"; },
         "models/Quad.gltf: /: not a readable glTF model"},
        {"buffer outside the content folder",
         [](json& d) { d["buffers"][0]["uri"] = "../../../../etc/passwd"; },
         "models/Quad.gltf: /: not a readable glTF model"},
        {"missing accessor", [](json& d) { d["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 9; },
         "models/Quad.gltf: /meshes/0/primitives/0/attributes/NORMAL: no accessor 9"},
        {"missing material", [](json& d) { d["meshes"][0]["primitives"][0]["material"] = 2147483647; },
         "models/Quad.gltf: /meshes/0/primitives/0/material: no material 2147483647"},
        {"node cycle", [](json& d) { d["nodes"][0]["children"] = {0}; },
         "models/Quad.gltf: /nodes/0: the node appears twice in the scene's tree"},
        {"picture too large", [](json& d) { d["images"][0]["uri"] = "Wide.png"; },
         "models/Quad.gltf: /: not a readable glTF model: image 0: the image is 5000x1, larger than "
         "4096x4096"},
        {"no triangles", [](json& d) { d["scenes"][0]["nodes"] = json::array(); },
         "models/Quad.gltf: /: the model's scene has no triangles"},
    };
    for (const auto& c : cases) {
        auto files = QuadContent(c.edit);
        // Added to every case for simplicity; only the edit that renames the image makes the model
        // use it. At 5000 pixels wide it is over the 4096 limit.
        files["models/Wide.png"] = Png(5000, 1, {});
        TempContent content(files);
        EXPECT_EQ(ContentLoadError(content).substr(0, c.error.size()), c.error) << c.what;
    }
    // A file cut short anywhere is refused, never read past its end.
    std::string whole = QuadContent()["models/Quad.gltf"];
    // The text was dumped without trailing space, so even the cut of two characters loses part of
    // the closing brackets and leaves incomplete JSON.
    for (size_t cut : {size_t(0), size_t(1), whole.size() / 3, whole.size() / 2, whole.size() - 2}) {
        auto files = QuadContent();
        files["models/Quad.gltf"] = whole.substr(0, cut);
        TempContent content(files);
        // 43 is the length of the expected text, which is the start of the message; the parser's
        // own reason after it may differ from cut to cut.
        EXPECT_EQ(ContentLoadError(content).substr(0, 43), "models/Quad.gltf: /: not a readable glTF mo")
            << cut;
    }
    // Nested without end (in "extras", which the parser walks by recursion).
    auto deep = QuadContent();
    // Inserted just after the opening brace, as the first member, with a comma to join it to the
    // rest. The JSON stays well formed, so the depth limit is what refuses it.
    deep["models/Quad.gltf"].insert(1, "\"extras\": " + std::string(100000, '[') + std::string(100000, ']') +
                                           ",");
    TempContent deepContent(deep);
    EXPECT_EQ(ContentLoadError(deepContent), "models/Quad.gltf: /: the JSON nests deeper than 64 levels");
    // Wide without end: a few bytes an entry that the parser would keep at hundreds of bytes each.
    auto wide = QuadContent([](json& d) {
        // 200000 empty objects pass the limit of 131072 values while nesting only two levels, so
        // the depth limit cannot be what stops them.
        d["scenes"] = json::array();
        for (int i = 0; i < 200000; ++i)
            d["scenes"].push_back(json::object());
    });
    TempContent wideContent(wide);
    EXPECT_EQ(ContentLoadError(wideContent), "models/Quad.gltf: /: the JSON holds more than 131072 values");
    TempContent missing({{"models/Quad.asset.json", std::string(MESH_ASSET)}});
    EXPECT_EQ(ContentLoadError(missing), "models/Quad.asset.json: /fields/_file: no file 'models/Quad.gltf'");
}

namespace {

// The quad as a binary container: its buffer moved into the BIN chunk.
std::string QuadGlb() {
    // Decodes the buffer from its data URI, drops the URI and packs the JSON and the bytes into
    // one file. A first buffer without a URI is how glTF refers to the BIN chunk.
    json doc = json::parse(ReadFixture("TexturedQuad.gltf"));
    std::string uri = doc["buffers"][0]["uri"];
    std::string b64 = uri.substr(uri.find(',') + 1);
    std::string bin;
    // Gives the six-bit value of a base64 character. Anything unexpected, '=' included, falls
    // through to 63, so the loop has to test for padding itself.
    auto val = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        return c == '+' ? 62 : 63;
    };
    // Four characters of six bits make three bytes. "TWFu" has the values 19, 22, 5 and 46, which
    // give the bytes 77, 97 and 110, or "Man". Each '=' at the end means one byte fewer.
    for (size_t i = 0; i + 3 < b64.size(); i += 4) {
        uint32_t v = uint32_t(val(b64[i])) << 18 | uint32_t(val(b64[i + 1])) << 12;
        bin += char(v >> 16);
        if (b64[i + 2] != '=') v |= uint32_t(val(b64[i + 2])) << 6, bin += char((v >> 8) & 255);
        if (b64[i + 3] != '=') v |= uint32_t(val(b64[i + 3])), bin += char(v & 255);
    }
    doc["buffers"][0].erase("uri");
    std::string text = doc.dump();
    // Chunks must be a multiple of 4 bytes long: JSON is filled up with spaces, which a parser
    // skips, and the binary part with zeros. The buffer's byteLength keeps the unpadded size,
    // which the format permits.
    while (text.size() % 4)
        text += ' ';
    while (bin.size() % 4)
        bin += '\0';
    // Copies the number in the machine's own byte order. The format is little-endian, so this
    // helper relies on a little-endian host.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // 28 is the 12-byte file header plus two chunk headers of 8 bytes. The `s` suffix keeps the
    // zero that ends the "BIN" tag; as a plain literal the tag would stop one byte short and shift
    // everything after it.
    return "glTF" + u32(2) + u32(uint32_t(28 + text.size() + bin.size())) + u32(uint32_t(text.size())) +
           "JSON" + text + u32(uint32_t(bin.size())) + "BIN\0"s + bin;
}

// Redirects the mesh asset to the binary file. The text model stays in the folder, but the asset
// no longer names it.
std::map<std::string, std::string> GlbContent(const std::string& bytes) {
    auto files = QuadContent();
    files["models/Quad.glb"] = bytes;
    files["models/Quad.asset.json"] = R"({"type": "Mesh", "fields": {"_file": "models/Quad.glb"}})";
    return files;
}

// Loading either works or is a ContentError; anything else (another exception, a crash under
// the sanitizers) fails the test.
std::string TryLoad(const std::map<std::string, std::string>& files) {
    TempContent content(files);
    try {
        // Constructing the database is enough to load the content, so a damaged file throws here
        // and no lookup is needed.
        AssetDatabase db(content.Dir());
        return "loaded";
    } catch (const ContentError& e) {
        return e.what();
    }
}

} // namespace

TEST(ModelFile, BinaryContainerLoadsAndItsDamageIsRefused) {
    std::string glb = QuadGlb();
    {
        // The undamaged container has to load first; otherwise the refusals below could come from
        // a fault in how QuadGlb packs it.
        TempContent content(GlbContent(glb));
        AssetDatabase db(content.Dir());
        auto* mesh = db.Find<Mesh>("models/Quad");
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->Vertices().size(), 4u);
    }
    // Returns a copy with four bytes overwritten, leaving `glb` intact for the next variant.
    // Offset 8 holds the total length and offset 12 the length of the JSON chunk.
    auto with = [&](size_t at, uint32_t v) {
        std::string b = glb;
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    // 19 bytes end one short of the first chunk's header. The length 0xFFFFFFF0 is close enough to
    // the 32-bit limit that adding 20 to it in 32 bits would wrap to 4, and a length of 3 cuts the
    // JSON off after three characters.
    for (const std::string& bad :
         {glb.substr(0, 19), glb.substr(0, glb.size() / 2), glb.substr(0, glb.size() - 4),
          with(8, 0xFFFFFFF0u), with(12, 0xFFFFFFF0u), with(12, 3)})
        EXPECT_EQ(TryLoad(GlbContent(bad)).rfind("models/Quad.glb: /: not a readable glTF model", 0), 0u)
            << TryLoad(GlbContent(bad));
}

// Seeded corruption, byte by byte and number by number: every variant loads or is refused cleanly.
TEST(ModelFile, CorruptedModelsNeverCrash) {
    // A fixed seed makes every run damage the same bytes, so a failure can be repeated. Adding or
    // removing a call to `next` changes all the draws after it.
    uint64_t state = 12345;
    auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Keeps the upper 31 bits, because the low bits of this kind of generator repeat after
        // short periods.
        return uint32_t(state >> 33);
    };
    std::string text = QuadContent()["models/Quad.gltf"], glb = QuadGlb();
    for (int i = 0; i < 60; ++i) {
        std::string t = text, g = glb;
        for (int k = 0; k < 4; ++k) {
            t[next() % t.size()] = char(next() & 255);
            // Starts at 20 to leave the file header and the first chunk header whole, so the
            // damage reaches the JSON and the binary data instead of being refused at the door.
            g[20 + next() % (g.size() - 20)] = char(next() & 255);
        }
        auto files = QuadContent();
        files["models/Quad.gltf"] = t;
        // Holds for a successful load and for a content error alike; what it catches is a
        // different exception or a crash inside TryLoad.
        EXPECT_FALSE(TryLoad(files).empty());
        EXPECT_FALSE(TryLoad(GlbContent(g)).empty());
    }
    const char* numbers[][2] = {
        {"accessors", "count"},         {"accessors", "byteOffset"},   {"accessors", "bufferView"},
        {"accessors", "componentType"}, {"bufferViews", "byteOffset"}, {"bufferViews", "byteLength"},
        {"bufferViews", "byteStride"},  {"bufferViews", "buffer"},     {"meshes", "material"}};
    // Values on and around the edges of the integer types: negative, zero, the largest 8-bit,
    // 16-bit and 32-bit numbers, and the smallest signed 32-bit one.
    const int64_t values[] = {-1, 0, 1, 3, 7, 255, 65535, 2147483647, 4294967295ll, -2147483648ll};
    for (auto& [array, key] : numbers)
        for (int64_t v : values) {
            auto files = QuadContent([&](json& d) {
                json& list = d[array];
                // References throughout, so the write lands in the document. The material number
                // sits deeper than the others, in the mesh's first primitive; for the other arrays
                // a random entry is taken.
                json& item =
                    std::string(array) == "meshes" ? list[0]["primitives"][0] : list[next() % list.size()];
                // Adds the key where the entry did not have it, so optional fields such as
                // byteStride are tried as well.
                item[key] = v;
            });
            EXPECT_FALSE(TryLoad(files).empty()) << array << "." << key << " = " << v;
        }
}
