// Cameras, lights, meshes and materials authored as content render like ones made in code.
#include "tests/support/RenderFixture.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TempContent.h"

using namespace engine;

// The asset reference "mats/Red" is the file's path without its ".asset.json" ending. The material
// is unlit, so the expected red is exact although the scene has no light.
TEST(ContentRender, SceneFromContentDrawsItsShapes) {
    TempContent content({
        {"build.json", R"({"scenes": ["Main.scene.json"], "preload": []})"},
        {"mats/Red.asset.json",
         R"({"type": "Material", "fields": {"_color": [1, 0, 0, 1], "_shader": "Unlit"}})"},
        {"Main.scene.json", R"({"objects": [
            {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -5],
             "components": [{"type": "Camera", "fields": {"_backgroundColor": [0, 0, 0, 1], "_fieldOfView": 40}}]},
            {"name": "Box", "components": [
                {"type": "MeshFilter", "fields": {"_primitive": "Cube"}},
                {"type": "MeshRenderer", "fields": {"_materials": [{"$asset": "mats/Red"}]}}]}]})"},
    });
    QUORVEL_REQUIRE_GL(window, 64, 64);
    Engine engine;
    AssetDatabase db(content.Dir());
    // Must come before LoadScene, which needs the database's loader to find the scene file.
    db.InstallSceneLoading();
    SceneManager::LoadScene("Main.scene.json");
    engine.Frame(0.02f);
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_FLOAT_EQ(Camera::Main()->FieldOfView(), 40);
    SceneRenderer renderer(engine, *window, false);
    Image picture = renderer.Capture();
    // The cube's front face is 4.5 units away, where the view's half height is 4.5 * tan(20
    // degrees), about 1.64. Its half size of 0.5 therefore covers roughly 10 pixels either side of
    // the centre, and the corner pixel below shows the background.
    EXPECT_EQ(picture.Pixel(32, 32), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(picture.Pixel(1, 1), (Color32{0, 0, 0, 255}));
}
