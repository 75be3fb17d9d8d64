// Renders small scenes offscreen and checks that colours land where the camera says they should.
#include "tests/support/RenderFixture.h"

#include "engine/render/Batch2D.h"
#include "engine/render/Font.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"

#include <filesystem>
#include <vector>

using namespace engine;
using rendertest::At;
using rendertest::Near;

namespace {

// Builds small scenes, captures them to an Image and samples pixels at places found by projecting
// world points through the same camera, so a test fails if drawing and projection disagree. Each
// test obtains a window first, then sets up its objects and a SceneRenderer, and calls Capture;
// changes made to the scene later show in the next Capture. Thresholds are loose where lighting
// decides the shade and tight where the colour can be calculated. The constant is the camera's
// float colour in bytes, for example 0.1 * 255 = 25.5, which becomes 26.
constexpr Color32 BACKGROUND{26, 51, 102, 255}; // Camera background {0.1, 0.2, 0.4}

// The engine is declared first, so it is constructed before the materials and destroyed after
// them. Renderers are given pointers to these materials, which therefore have to stay alive
// through each capture.
struct PictureTest : ::testing::Test {
    Engine engine;
    Material red{Color::Red()};
    Material green{Color::Green()};
};

// A red cube in front of the camera and a green sphere up and to the right, under a light that
// shines the way the camera looks.
struct Scene {
    // Plain pointers to components in the running scene. Nothing here frees them, and they are
    // valid as long as their objects exist.
    Camera* camera;
    MeshRenderer* cube;
    MeshRenderer* sphere;
};
// Fills the current engine's scene, so an Engine must already exist. The materials are handed on
// by address and must outlive the drawing.
Scene BuildScene(Material& red, Material& green) {
    Scene s;
    s.camera = &rendertest::MakeCamera({0, 0, -6}, {0, 0, 0});
    auto& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({0, 0, 0});
    sun.AddComponent<Light>();
    s.cube = &rendertest::MakeShape(PrimitiveType::Cube, {0, 0, 0}, &red, "Cube");
    // The turn puts a vertical edge on the left of the cube's outline, whose top corner the
    // landing test samples around.
    s.cube->transform().SetEulerAngles({0, 30, 0});
    s.sphere = &rendertest::MakeShape(PrimitiveType::Sphere, {1.5f, 2.0f, 0}, &green, "Sphere");
    return s;
}

TEST_F(PictureTest, ColoursLandWhereTheCameraProjectsThem) {
    QUORVEL_REQUIRE_GL(window, 180, 320);
    Scene scene = BuildScene(red, green);
    SceneRenderer renderer(engine, *window, false);
    Image picture = renderer.Capture();
    ASSERT_EQ(picture.Width(), 180);
    ASSERT_EQ(picture.Height(), 320);

    Color32 centre = At(picture, scene.camera->WorldToScreenPoint(scene.cube->transform().Position()));
    EXPECT_GT(centre.r, 150) << "cube centre";
    EXPECT_LT(centre.g, 60);
    EXPECT_LT(centre.b, 60);
    Color32 ball = At(picture, scene.camera->WorldToScreenPoint(scene.sphere->transform().Position()));
    EXPECT_GT(ball.g, 150) << "sphere centre";
    EXPECT_LT(ball.r, 60);
    // The four picture corners and one point on the middle column, all clear of both shapes.
    for (auto [x, y] : {std::pair{0, 0}, {179, 0}, {0, 319}, {179, 319}, {90, 30}})
        EXPECT_TRUE(Near(picture.Pixel(x, y), BACKGROUND)) << x << "," << y;
    // Just outside the cube's projected corner is background; just inside is red.
    Vector3 corner =
        scene.camera->WorldToScreenPoint(scene.cube->transform().TransformPoint({-0.5f, 0.5f, -0.5f}));
    // Screen y grows upwards, so (-3, 3) steps left and up off the cube and (3, -3) steps right
    // and down onto it. Three pixels leave room for rounding at the edge.
    EXPECT_TRUE(Near(At(picture, corner + Vector3{-3, 3, 0}), BACKGROUND));
    EXPECT_GT(At(picture, corner + Vector3{3, -3, 0}).r, 100);
    // One call for the cube and one for the sphere; clearing the background is not counted.
    EXPECT_EQ(renderer.LastStats().drawCalls, 2);
}

TEST_F(PictureTest, ShadingMakesFacesReadApart) {
    QUORVEL_REQUIRE_GL(window, 180, 320);
    Scene scene = BuildScene(red, green);
    // Squares the cube up again so that its local faces match the world axes. From (-3, 3, -6) the
    // camera then sees the front, top and left faces, the three sampled below.
    scene.cube->transform().SetEulerAngles({0, 0, 0});
    scene.camera->transform().SetPosition({-3, 3, -6});
    scene.camera->transform().LookAt(Vector3::Zero());
    // BuildScene creates a single light, so index 0 is the sun.
    GameObject::FindObjectsOfType<Light>()[0]->transform().SetEulerAngles({50, 30, 0});
    SceneRenderer renderer(engine, *window, false);
    Image picture = renderer.Capture();
    Transform& cube = scene.cube->transform();
    Color32 front = At(picture, scene.camera->WorldToScreenPoint(cube.TransformPoint({0, 0, -0.5f})));
    Color32 top = At(picture, scene.camera->WorldToScreenPoint(cube.TransformPoint({0, 0.5f, 0})));
    Color32 side = At(picture, scene.camera->WorldToScreenPoint(cube.TransformPoint({-0.5f, 0, 0})));
    // The light comes from above, behind the camera's right: top brightest, left side in shadow.
    EXPECT_GT(int(top.r), int(front.r) + 20);
    // Margins are used instead of exact shades, so the order of brightness is tested without
    // fixing the lighting formula.
    EXPECT_GT(int(front.r), int(side.r) + 40);
    EXPECT_GT(int(side.r), 40) << "ambient keeps the shadowed side visible";
}

// Two separate runs (engine, window and all) give the same bytes, so a picture can be pinned.
TEST(PictureRuns, PicturesAreIdenticalFromRunToRun) {
    uint64_t hashes[2];
    for (uint64_t& hash : hashes) {
        QUORVEL_REQUIRE_GL(window, 180, 320);
        // Declared inside the loop, so each pass starts without objects or GPU state from the one
        // before. The renderer, declared last, is destroyed before the engine and the window it
        // uses.
        Engine run;
        Material red{Color::Red()}, green{Color::Green()};
        BuildScene(red, green);
        SceneRenderer renderer(run, *window, false);
        hash = renderer.Capture().Hash();
    }
    // Compares the runs with each other first: if this holds and the pinned value does not, the
    // picture is repeatable but different.
    EXPECT_EQ(hashes[0], hashes[1]);
    // Pinned for Mesa's llvmpipe: a change here means the picture changed (shading, meshes, sizes).
    EXPECT_EQ(hashes[0], 0xeb396b318fc16f98ull) << std::hex << hashes[0];
}

TEST_F(PictureTest, ScreenshotWritesAPngThatReadsBack) {
    QUORVEL_REQUIRE_GL(window, 180, 320);
    BuildScene(red, green);
    SceneRenderer renderer(engine, *window, false);
    Image picture = renderer.Capture();
    std::string path = rendertest::OutputPath("quorvel-render-test.png");
    picture.WritePng(path);
    Image back = Image::LoadFile(path);
    // PNG is lossless, so the reloaded picture must have exactly the same hash.
    EXPECT_EQ(back.Hash(), picture.Hash());
    // A file that cannot be created must raise an error, not lose the picture silently.
    EXPECT_THROW(picture.WritePng("/nonexistent-folder/x.png"), RenderError);
}

TEST_F(PictureTest, PropertyBlockRecoloursOneRendererOfASharedMaterial) {
    QUORVEL_REQUIRE_GL(window, 180, 320);
    Camera& cam = rendertest::MakeCamera({0, 0, -6}, {0, 0, 0});
    GameObject::Create("Sun").AddComponent<Light>();
    auto& left = rendertest::MakeShape(PrimitiveType::Cube, {-1, 0, 0}, &red);
    auto& right = rendertest::MakeShape(PrimitiveType::Cube, {1, 0, 0}, &red);
    MaterialPropertyBlock block;
    block.SetColor(Material::COLOR, Color::Blue());
    // Overrides the colour in material slot 0 of this renderer alone. Both cubes still point to
    // the same material, so writing the colour into it would turn the left cube blue too; the last
    // check confirms that it stays red.
    right.SetPropertyBlock(block, 0);
    SceneRenderer renderer(engine, *window, false);
    Image picture = renderer.Capture();
    Color32 l = At(picture, cam.WorldToScreenPoint(left.transform().Position()));
    Color32 r = At(picture, cam.WorldToScreenPoint(right.transform().Position()));
    EXPECT_GT(l.r, 150);
    EXPECT_LT(l.b, 60);
    EXPECT_GT(r.b, 150);
    EXPECT_LT(r.r, 60);
    EXPECT_EQ(red.GetColor(), Color::Red());
}

TEST_F(PictureTest, CullingMaskAndDisabledRenderersHideShapes) {
    QUORVEL_REQUIRE_GL(window, 180, 320);
    Camera& cam = rendertest::MakeCamera({0, 0, -6}, {0, 0, 0});
    auto& onLayer8 = rendertest::MakeShape(PrimitiveType::Cube, {-1, 0, 0}, &red);
    onLayer8.gameObject().SetLayer(8);
    auto& disabled = rendertest::MakeShape(PrimitiveType::Cube, {1, 0, 0}, &red);
    disabled.SetEnabled(false);
    // Bit 8 is cleared and the other bits stay set, so the camera sees every layer except 8.
    cam.SetCullingMask(LayerMask(~(1 << 8)));
    SceneRenderer renderer(engine, *window, false);
    Image picture = renderer.Capture();
    EXPECT_TRUE(Near(At(picture, cam.WorldToScreenPoint({-1, 0, 0})), BACKGROUND));
    EXPECT_TRUE(Near(At(picture, cam.WorldToScreenPoint({1, 0, 0})), BACKGROUND));
    // Hidden shapes must be skipped before drawing, so they cost no draw call; the pixel checks
    // alone could not show that.
    EXPECT_EQ(renderer.LastStats().drawCalls, 0);
}

TEST_F(PictureTest, TransparentMaterialBlendsOverWhatIsBehind) {
    QUORVEL_REQUIRE_GL(window, 180, 320);
    Camera& cam = rendertest::MakeCamera({0, 0, -6}, {0, 0, 0}, Color::Black());
    Material glass(Color(1, 1, 1, 0.5f), RenderMode::Transparent);
    // Unlit shading leaves both colours as given, so the blend can be checked to within 2 steps.
    glass.SetShader(ShaderKind::Unlit);
    Material back(Color::Blue());
    back.SetShader(ShaderKind::Unlit);
    // Drawing in the order of creation would go wrong here: the glass would blend with the black
    // background before the blue quad was there. The renderer has to draw opaque shapes first.
    rendertest::MakeShape(PrimitiveType::Quad, {0, 0, -1}, &glass); // in front, added first
    rendertest::MakeShape(PrimitiveType::Quad, {0, 0, 1}, &back).transform().SetLocalScale({4, 4, 1});
    SceneRenderer renderer(engine, *window, false);
    Color32 c = At(renderer.Capture(), cam.WorldToScreenPoint(Vector3::Zero()));
    // Half white over blue: red and green are 0.5 * 1 + 0.5 * 0, about 128, and blue is 0.5 * 1 +
    // 0.5 * 1, which is 255.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_NEAR(c.g, 128, 2);
    EXPECT_NEAR(c.b, 255, 2);
}

TEST_F(PictureTest, LinesParticlesAndTextShow) {
    QUORVEL_REQUIRE_GL(window, 180, 320);
    Camera& cam = rendertest::MakeCamera({0, 0, -6}, {0, 0, 0}, Color::Black());
    auto& line = GameObject::Create("Line").AddComponent<LineRenderer>();
    line.SetPositions({{-2, -2, 0}, {2, -2, 0}});
    line.SetWidth(0.3f, 0.3f);
    line.SetColors(Color::Yellow(), Color::Yellow());
    auto& ps = GameObject::Create("Sparks").AddComponent<ParticleSystem>();
    ps.transform().SetPosition({0, 1, 0});
    ps.SetPlayOnAwake(false);
    ps.SetStartSpeed(0);
    ps.SetStartSize(1.0f);
    ps.SetStartColor(Color::Cyan());
    // Adds one particle directly, with no simulation step needed. With speed 0 and size 1 it
    // covers the point sampled later.
    ps.Emit(1);
    SceneRenderer renderer(engine, *window, false);
    // The callback runs during Capture, so it must be added before that. Its coordinates are
    // screen pixels with y growing upwards.
    renderer.onDraw2D.Add([](Batch2D& batch) {
        batch.DrawQuad({10, 10, 20, 20}, Color::Magenta());
        batch.DrawText(Font::Default(), "Hi", {40, 12}, 24, Color::White());
    });
    Image picture = renderer.Capture();
    Color32 l = At(picture, cam.WorldToScreenPoint({0, -2, 0}));
    EXPECT_GT(l.r, 200);
    EXPECT_GT(l.g, 200);
    EXPECT_LT(l.b, 60);
    Color32 p = At(picture, cam.WorldToScreenPoint({0, 1, 0}));
    EXPECT_GT(p.g, 200);
    EXPECT_GT(p.b, 200);
    // The middle of the 20 by 20 quad that starts at (10, 10).
    EXPECT_TRUE(Near(At(picture, {20, 20, 0}), {255, 0, 255, 255}));
    // Counts bright pixels in a 40 by 30 area instead of comparing letter shapes. It starts at x =
    // 40 because the magenta quad, also full in red, ends at x = 30. Image rows count from the
    // top, hence the flip of y.
    int lit = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 40; x < 80; ++x)
            lit += picture.Pixel(x, picture.Height() - 1 - y).r > 128 ? 1 : 0;
    EXPECT_GT(lit, 20) << "text pixels";
    EXPECT_EQ(renderer.LastStats().drawCalls, 2 + 2); // line, particles; quad and text
}

// A mesh changed between frames shows as changed: moved in place (same size, as a cape every
// frame), then grown to twice the vertices, then shrunk back.
TEST_F(PictureTest, AChangedMeshShowsItsNewShape) {
    QUORVEL_REQUIRE_GL(window, 180, 320);
    Camera& camera = rendertest::MakeCamera({0, 0, -6}, {0, 0, 0});
    GameObject::Create("Sun").AddComponent<Light>();
    // Corners run in the same order for each x, so the index list 0,1,2, 0,2,3 fits any square
    // made here.
    auto square = [](float x) {
        return std::vector<Vector3>{
            {x - 0.5f, -0.5f, 0}, {x - 0.5f, 0.5f, 0}, {x + 0.5f, 0.5f, 0}, {x + 0.5f, -0.5f, 0}};
    };
    // The normals point along -Z, towards the camera and against the light's direction, so the
    // sheet is fully lit.
    const std::vector<Vector3> normals(4, Vector3(0, 0, -1));
    Mesh mesh;
    mesh.SetVertices(square(-1));
    mesh.SetNormals(normals);
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    auto& go = GameObject::Create("Sheet");
    go.AddComponent<MeshFilter>().SetSharedMesh(&mesh);
    go.AddComponent<MeshRenderer>(&red);
    SceneRenderer renderer(engine, *window, false);
    // The background's red is 26, so the limit of 150 separates the lit sheet from it clearly.
    auto redAt = [&](const Image& picture, float x) {
        return At(picture, camera.WorldToScreenPoint({x, 0, 0})).r > 150;
    };

    Image first = renderer.Capture();
    EXPECT_TRUE(redAt(first, -1));
    EXPECT_FALSE(redAt(first, 1));
    // Replaces positions and normals with the same number of each and keeps the triangles, so the
    // renderer must notice new contents even though no size has changed.
    mesh.UpdateVertices(square(1), normals);
    Image moved = renderer.Capture();
    EXPECT_FALSE(redAt(moved, -1)) << "the old place is left";
    EXPECT_TRUE(redAt(moved, 1)) << "refreshed in place";
    std::vector<Vector3> two = square(-1.2f), right = square(1.2f), twoNormals(8, Vector3(0, 0, -1));
    two.insert(two.end(), right.begin(), right.end());
    // Vertices grow before the triangles do, because the new indices 4 to 7 refer to the second
    // square.
    mesh.SetVertices(two);
    mesh.SetNormals(twoNormals);
    mesh.SetTriangles({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    Image grown = renderer.Capture();
    EXPECT_TRUE(redAt(grown, -1.2f) && redAt(grown, 1.2f)) << "both squares of the larger mesh";
    // The reverse order when shrinking: the triangles drop to indices 0 to 3 before the vertices
    // go from 8 to 4, so no index ever points past the end.
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    mesh.SetVertices(square(0));
    mesh.SetNormals(normals);
    Image shrunk = renderer.Capture();
    EXPECT_TRUE(redAt(shrunk, 0));
    EXPECT_FALSE(redAt(shrunk, -1.2f) || redAt(shrunk, 1.2f)) << "nothing left of the larger mesh";
}

} // namespace
