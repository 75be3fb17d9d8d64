// glTF models render: the hand-made textured quad shows its texels where they belong, and every
// model the model tool ships loads and shows up in a gallery picture.
#include "tests/support/RenderFixture.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Mesh.h"
#include "tests/support/TempContent.h"

#include <fstream>
#include <sstream>

using namespace engine;
using rendertest::At;
using rendertest::Near;

namespace {

constexpr Color32 BACKGROUND{26, 51, 102, 255};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* SHIPPED[] = {"Sword",           "Katana",    "Dagger",        "Axe",      "BattleAxe",
                         "Hammer",          "Mace",      "Spear",         "Club",     "Chainsaw",
                         "FlailHead",       "FlailLink", "PlasmaEmitter", "SawBlade", "PressHead",
                         "ExplosiveBarrel", "WallPiece", "Table",         "Chair",    "Lamp",
                         "Shelf",           "Bed",       "Door",          "Crate"};

// A content folder with the shipped models (files copied from content/models) and the quad.
std::map<std::string, std::string> ModelContent() {
    std::map<std::string, std::string> files;
    for (const char* name : SHIPPED) {
        std::string base = std::string(QUORVEL_CONTENT_DIR) + "/models/" + name;
        files[std::string("models/") + name + ".gltf"] = ReadFile(base + ".gltf");
        files[std::string("models/") + name + ".asset.json"] = ReadFile(base + ".asset.json");
    }
    std::string fixtures = std::string(QUORVEL_SOURCE_DIR) + "/tests/engine/render/models/";
    files["hand/TexturedQuad.gltf"] = ReadFile(fixtures + "TexturedQuad.gltf");
    files["hand/Checker.png"] = ReadFile(fixtures + "Checker.png");
    files["hand/Quad.asset.json"] = R"({"type": "Mesh", "fields": {"_file": "hand/TexturedQuad.gltf"}})";
    return files;
}

GameObject& Place(Mesh* mesh, const Vector3& position, float scale = 1, float turn = 0) {
    auto& go = GameObject::Create(mesh->Name());
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles({0, turn, 0});
    go.transform().SetLocalScale(Vector3::One() * scale);
    go.AddComponent<MeshFilter>(mesh);
    go.AddComponent<MeshRenderer>();
    return go;
}

} // namespace

TEST(ModelPicture, HandMadeTexturedQuadAndToolModelRender) {
    TempContent content(ModelContent());
    QUORVEL_REQUIRE_GL(window, 200, 200);
    Engine engine;
    AssetDatabase db(content.Dir());
    // Looking at the models' fronts (+Z) from in front of them.
    Camera& cam = rendertest::MakeCamera({0, 0, 6}, {0, 180, 0});
    GameObject::Create("Sun").AddComponent<Light>().transform().SetEulerAngles({40, 160, 0});
    GameObject& quad = Place(db.Find<Mesh>("hand/Quad"), {-1, 0, 0});
    GameObject& sword = Place(db.Find<Mesh>("models/Sword"), {1.2f, -0.9f, 0}, 2);
    SceneRenderer renderer(engine, *window, false);
    Image picture = renderer.Capture();
    picture.WritePng(rendertest::OutputPath("quorvel-model-picture.png"));

    // The 2x2 checker, unlit and point-sampled: red top-left, green top-right, blue bottom-left.
    struct Texel {
        Vector3 local;
        Color32 colour;
    } texels[] = {{{-0.5f, 0.5f, 0}, {255, 0, 0, 255}},
                  {{0.5f, 0.5f, 0}, {0, 255, 0, 255}},
                  {{-0.5f, -0.5f, 0}, {0, 0, 255, 255}},
                  {{0.5f, -0.5f, 0}, {255, 255, 255, 255}}};
    for (const auto& t : texels) {
        // The file's +X is its right seen from the front; ours is mirrored so that stays true.
        Vector3 world = quad.transform().Position() + Vector3{-t.local.x, t.local.y, 0};
        EXPECT_EQ(At(picture, cam.WorldToScreenPoint(world)), t.colour) << t.local.x << "," << t.local.y;
    }
    // The sword's blade is lit steel, its guard gold: neither is the background.
    Color32 blade = At(picture, cam.WorldToScreenPoint(sword.transform().TransformPoint({0, 0.5f, 0})));
    Color32 guard = At(picture, cam.WorldToScreenPoint(sword.transform().TransformPoint({0.08f, 0.12f, 0})));
    EXPECT_FALSE(Near(blade, BACKGROUND, 10));
    EXPECT_GT(int(guard.r), int(guard.b) + 40) << "gold guard";
}

TEST(ModelPicture, EveryShippedModelLoadsAndShows) {
    TempContent content(ModelContent());
    QUORVEL_REQUIRE_GL(window, 720, 480);
    Engine engine;
    AssetDatabase db(content.Dir());
    auto& camGo = GameObject::Create("Camera");
    camGo.transform().SetPosition({0, 2.3f, 12});
    camGo.transform().SetEulerAngles({12, 180, 0});
    Camera& cam = camGo.AddComponent<Camera>();
    cam.SetOrthographic(true);
    cam.SetOrthographicSize(4.0f);
    cam.SetBackgroundColor({0.1f, 0.2f, 0.4f, 1});
    GameObject::Create("Sun").AddComponent<Light>().transform().SetEulerAngles({45, 200, 0});
    // Six to a row, each scaled to fit a cell and turned a little to show its front and side.
    std::vector<std::pair<const char*, Vector3>> placed;
    for (size_t i = 0; i < std::size(SHIPPED); ++i) {
        Mesh* mesh = db.Find<Mesh>(std::string("models/") + SHIPPED[i]);
        ASSERT_NE(mesh, nullptr) << SHIPPED[i];
        ASSERT_TRUE(mesh->HasModelMaterials()) << SHIPPED[i];
        const Bounds& b = mesh->GetBounds();
        float size = std::max({b.extents.x, b.extents.y, b.extents.z}) * 2;
        float scale = 1.6f / size;
        Vector3 cell{(2.5f - float(i % 6)) * 1.9f, 2.85f - float(i / 6) * 1.9f, 0};
        Place(mesh, cell - Quaternion::Euler(0, 30, 0) * (b.center * scale), scale, 30);
        placed.push_back({SHIPPED[i], cell});
    }
    SceneRenderer renderer(engine, *window, false);
    Image picture = renderer.Capture();
    picture.WritePng(rendertest::OutputPath("quorvel-model-gallery.png"));
    for (auto& [name, cell] : placed) {
        Vector3 c = cam.WorldToScreenPoint(cell);
        int covered = 0;
        for (int dy = -40; dy <= 40; dy += 4)
            for (int dx = -40; dx <= 40; dx += 4)
                covered += !Near(At(picture, c + Vector3{float(dx), float(dy), 0}), BACKGROUND, 6);
        EXPECT_GT(covered, 12) << name << " does not show";
    }
}
