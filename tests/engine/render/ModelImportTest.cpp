// Pictures and glTF models named by content ("_file") load through the real asset database, and
// every damaged or oversized file is a content error naming it, never a crash.
#include "engine/assets/AssetDatabase.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/assets/TempContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace engine;
using nlohmann::json;

namespace {

std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(QUORVEL_SOURCE_DIR) + "/tests/engine/render/models/" + name,
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Png(int w, int h, Color32 c) {
    std::vector<Color32> pixels(size_t(w) * size_t(h), c);
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size));
        },
        &out, w, h, 4, pixels.data(), w * 4);
    return out;
}

const char* kMeshAsset = R"({"type": "Mesh", "fields": {"_file": "models/Quad.gltf"}})";

// The hand-made textured quad, changed by `edit`, as a content folder.
std::map<std::string, std::string> QuadContent(const std::function<void(json&)>& edit = {}) {
    json doc = json::parse(ReadFixture("TexturedQuad.gltf"));
    if (edit) edit(doc);
    return {{"models/Quad.gltf", doc.dump()},
            {"models/Checker.png", ReadFixture("Checker.png")},
            {"models/Quad.asset.json", kMeshAsset}};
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
    EXPECT_EQ(t->Pixels().Pixel(2, 1), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(t->Filter(), FilterMode::Point);
}

TEST(TextureFile, BadPicturesNameTheFile) {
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
    for (const auto& c : cases) {
        TempContent content(c.files);
        EXPECT_EQ(ContentLoadError(content).substr(0, c.error.size()), c.error) << c.what;
    }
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
    const auto& v = mesh->Vertices();
    EXPECT_GT(Vector3::Cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]).z, 0);
    Material* m = mesh->ModelMaterial(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Shader(), ShaderKind::Unlit);
    ASSERT_NE(m->MainTexture(), nullptr);
    EXPECT_EQ(m->MainTexture()->Filter(), FilterMode::Point);
    EXPECT_EQ(m->MainTexture()->Pixels().Pixel(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(mesh->GetBounds().extents, (Vector3{1, 1, 0}));
}

TEST(ModelFile, SubmeshPerMaterialAndNodeTransformsApply) {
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
    EXPECT_EQ(mesh->Vertices().size(), 8u);
    EXPECT_EQ(mesh->Vertices()[4], (Vector3{2, -2, 2}));
    // Normals the file leaves out come from the faces, facing the same way as the file's.
    EXPECT_NEAR(mesh->Normals()[4].z, 1, 1e-5f);
    Material* red = mesh->ModelMaterial(1);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->Mode(), RenderMode::Transparent);
    EXPECT_EQ(red->GetColor(), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(red->MainTexture(), nullptr);
}

TEST(ModelFile, DamagedFilesAreContentErrorsNamingThem) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::string error;
    } cases[] = {
        {"index out of range",
         [](json& d) {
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
        files["models/Wide.png"] = Png(5000, 1, {});
        TempContent content(files);
        EXPECT_EQ(ContentLoadError(content).substr(0, c.error.size()), c.error) << c.what;
    }
    // A file cut short anywhere is refused, never read past its end.
    std::string whole = QuadContent()["models/Quad.gltf"];
    for (size_t cut : {size_t(0), size_t(1), whole.size() / 3, whole.size() / 2, whole.size() - 2}) {
        auto files = QuadContent();
        files["models/Quad.gltf"] = whole.substr(0, cut);
        TempContent content(files);
        EXPECT_EQ(ContentLoadError(content).substr(0, 43), "models/Quad.gltf: /: not a readable glTF mo")
            << cut;
    }
    TempContent missing({{"models/Quad.asset.json", std::string(kMeshAsset)}});
    EXPECT_EQ(ContentLoadError(missing), "models/Quad.asset.json: /fields/_file: no file 'models/Quad.gltf'");
}
