// The UI test screen drawn through the renderer's 2D batch into an offscreen window: the
// screenshot is written next to the other test pictures for people to look at.
#include "UiContent.h"
#include "tests/support/UiFixture.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Image.h"
#include "engine/render/RenderError.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiRenderer.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace uitest {
namespace {

Color32 At(const engine::Image& picture, Vector2 screen) {
    return picture.Pixel(static_cast<int>(screen.x), picture.Height() - 1 - static_cast<int>(screen.y));
}

TEST(UiPictureTest, TestScreenDrawsInAnOffscreenWindow) {
    Engine engine;
    std::unique_ptr<Window> window;
    try {
        window = Window::OpenOffscreen(540, 960);
    } catch (const RenderError& e) {
        GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << e.what();
    }
    UiContent content;
    AssetDatabase db(content.Dir());
    db.InstallSceneLoading();
    SceneManager::LoadScene(UiContent::SCREEN);

    SceneRenderer renderer(engine, *window, false);
    UiRenderer ui(renderer);
    engine.Frame(FRAME);
    engine::Image picture = renderer.Capture();
    std::string path = (std::filesystem::temp_directory_path() / "quorvel-ui-test-screen.png").string();
    picture.WritePng(path);
    RecordProperty("screenshot", path);

    ASSERT_EQ(picture.Width(), 540);
    auto centre = [](const char* name) {
        Vector3 c[4];
        GameObject::Find(name)->GetComponent<RectTransform>()->GetWorldCorners(c);
        return Vector2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
    };
    // Away from its caption, the buy button shows its green panel.
    Color32 buy = At(picture, centre("TestScreen/Safe/Buy") + Vector2(-100, 20));
    EXPECT_GT(buy.g, 150);
    EXPECT_LT(buy.r, 100);
    Color32 background = At(picture, {10, 300});
    EXPECT_LT(background.r, 60);
    EXPECT_GT(background.b, 60);
    // The last row of the store grid lies below the scroll view's viewport and is clipped away.
    Vector2 hidden = centre("TestScreen/Safe/Scroll/Content/Cell 13");
    ASSERT_LT(hidden.y, centre("TestScreen/Safe/Scroll").y - 225);
    Color32 clipped = At(picture, hidden);
    EXPECT_NE(clipped, At(picture, centre("TestScreen/Safe/Scroll/Content/Cell 1")));
}

} // namespace
} // namespace uitest
