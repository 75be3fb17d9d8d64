/*
 * Checks the conversions between world, viewport, screen, canvas and rectangle positions, then the
 * shared empty sprite and the grid size helper. The fixture fixes a camera and a canvas so that
 * expected values can be worked out by hand from the screen size. Canvas layout is not left to a
 * frame: each test that adds or moves a rectangle calls UpdateLayout itself before measuring.
 */
#include "foundation/extensions/view/GraphicExt.h"
#include "foundation/extensions/view/VectorScreenExt.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

using namespace quorvel::Extensions;
using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 XYOf(const Vector3& v) {
    return {v.x, v.y};
}

// The default portrait screen, a camera at the origin looking along +Z with a 90° view, and
// an overlay canvas over the screen.
class ViewExtTest : public ::testing::Test {
protected:
    // The RectTransform is added before the Canvas, and the layout is computed here because these
    // tests run no frames that could do it for them.
    ViewExtTest() {
        camera.SetFieldOfView(90);
        canvasObject.AddComponent<engine::ui::RectTransform>();
        canvas = &canvasObject.AddComponent<engine::ui::Canvas>();
        canvas->UpdateLayout();
    }
    // Compares by component with a tolerance of 0.001, which applies equally to viewport fractions
    // and to pixels.
    static void Near(Vector2 a, Vector2 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    }

    // The engine comes first because the members after it create objects and read the screen size
    // while they are initialised.
    engine::Engine engine;
    engine::Camera& camera = engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
    engine::GameObject& canvasObject = engine::GameObject::Create("Canvas");
    engine::ui::Canvas* canvas = nullptr;
    // Kept as floats so that h / 2 in the expectations is not cut to a whole number.
    const float w = engine::Screen::Width(), h = engine::Screen::Height();
};

TEST_F(ViewExtTest, ProjectionsOfPointsAndNodes) {
    // 90° vertical view: at distance 10 the top edge is 10 up.
    struct Case {
        Vector3 world;
        Vector2 viewport;
    } cases[] = {{{0, 0, 10}, {0.5f, 0.5f}}, {{0, 10, 10}, {0.5f, 1.0f}}, {{0, -5, 10}, {0.5f, 0.25f}}};
    // The view at distance 10 runs from -10 to 10, so y = -5 lies at (-5 + 10) / 20 = 0.25 of the
    // height. Each case also goes on to pixels and back again, which ties the three functions to
    // one another.
    for (const Case& c : cases) {
        Near(VectorScreenExt::GetViewportPosition(c.world, camera), c.viewport);
        Near(VectorScreenExt::GetScreenPosition(c.world, camera), {c.viewport.x * w, c.viewport.y * h});
        Near(VectorScreenExt::ToViewportPosition({c.viewport.x * w, c.viewport.y * h}, camera), c.viewport);
    }
    // The overload that takes a node must agree with the one that takes the node's position.
    engine::Transform& node = engine::GameObject::Create("Marker").transform();
    node.SetPosition({0, 10, 10});
    Near(VectorScreenExt::GetViewportPosition(node, camera), {0.5f, 1.0f});
}

TEST_F(ViewExtTest, CanvasAndRectPositionsAreMeasuredFromTheCentre) {
    Near(VectorScreenExt::FromWorldToCanvasPosition({0, 0, 10}, camera, *canvas), {0, 0});
    // The top edge is h pixels up on the screen, and measuring from the centre takes off half of
    // that, leaving h / 2.
    Near(VectorScreenExt::FromWorldToCanvasPosition({0, 10, 10}, camera, *canvas), {0, h / 2});

    engine::GameObject& panel = engine::GameObject::Create("Panel");
    auto& rect = panel.AddComponent<engine::ui::RectTransform>();
    panel.transform().SetParent(&canvasObject.transform());
    // The panel joined the canvas after the fixture's layout pass, so a second pass is needed
    // before its rectangle is used.
    canvas->UpdateLayout();
    Near(VectorScreenExt::ToLocalPositionInRect({0, 10, 10}, camera, rect), {0, h / 2});
    engine::Transform& node = engine::GameObject::Create("Marker").transform();
    // Ten down at distance 10 is the bottom edge of the view, hence -h / 2.
    node.SetPosition({0, -10, 10});
    Near(VectorScreenExt::GetLocalPositionInRect(node, camera, rect), {0, -h / 2});
}

// A rectangle in the world is found through the given camera, not the screen.
TEST_F(ViewExtTest, AWorldSpaceRectIsSeenThroughTheGivenCamera) {
    canvas->SetRenderMode(engine::ui::RenderMode::WorldSpace);
    // Twice as far away as the point tested below, so a ray through that point has doubled its
    // height when it reaches the canvas.
    canvasObject.transform().SetPosition({0, 0, 20});
    engine::GameObject& panel = engine::GameObject::Create("Panel");
    auto& rect = panel.AddComponent<engine::ui::RectTransform>();
    panel.transform().SetParent(&canvasObject.transform(), false);
    canvas->UpdateLayout();
    // Halfway to the rectangle 5 up is 10 up where the ray meets it.
    Near(VectorScreenExt::ToLocalPositionInRect({0, 5, 10}, camera, rect),
         XYOf(panel.transform().InverseTransformPoint({0, 10, 20})));
    // The expected point above assumes that the panel lies in the plane z = 20; this confirms it,
    // so a misplaced panel cannot make the comparison meaningless.
    EXPECT_NEAR(panel.transform().TransformPoint({0, 0, 0}).z, 20.0f, 1e-3f);
}

TEST(GraphicExtTest, EmptyImagesShareOneTransparentPicture) {
    // This test does not use the fixture, so it needs an engine of its own before any sprite or
    // object is made.
    engine::Engine engine;
    engine::ui::Sprite& sprite = GraphicExt::TransparentTexture();
    // The addresses are compared, not the contents: a second call must return the same sprite and
    // not build another.
    EXPECT_EQ(&sprite, &GraphicExt::TransparentTexture());
    const engine::Texture2D* texture = sprite.Texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 100);
    EXPECT_EQ(texture->Height(), 100);
    // Samples the two opposite corners and the middle of the diagonal instead of all 10,000
    // pixels.
    for (int p : {0, 50, 99})
        EXPECT_EQ(texture->Pixels().Pixel(p, p).a, 0);
    const engine::Rect rect = sprite.PixelRect();
    EXPECT_EQ(rect.x, -100.0f);
    EXPECT_EQ(rect.y, -100.0f);
    EXPECT_EQ(rect.width, 100.0f);
    EXPECT_EQ(rect.height, 100.0f);
    EXPECT_EQ(sprite.Pivot().x, 0.5f);
    EXPECT_EQ(sprite.Pivot().y, 0.5f);

    auto& go = engine::GameObject::Create("Blocker");
    go.AddComponent<engine::ui::RectTransform>();
    auto& image = go.AddComponent<engine::ui::Image>();
    GraphicExt::SetEmptyTexture(image);
    // The image must point at the shared sprite itself, so blank images do not each bring a
    // texture.
    EXPECT_EQ(image.GetSprite(), &sprite);
}

} // namespace

#include "engine/ui/GridLayoutGroup.h"
#include "foundation/extensions/LayoutGroupExt.h"

namespace {

// The paged store sizes a page from its grid: 1000 − 40 padding + 20 spacing fits 3 cells of
// 300 + 20 across, and 700 − 40 + 20 fits 2 rows.
TEST_F(ViewExtTest, FlexibleDimensionsOfAGridComponent) {
    engine::GameObject& page = engine::GameObject::Create("Page");
    page.transform().SetParent(&canvasObject.transform());
    auto& rect = page.AddComponent<engine::ui::RectTransform>();
    rect.SetSizeDelta({1000, 700});
    auto& grid = page.AddComponent<engine::ui::GridLayoutGroup>();
    grid.SetCellSize({300, 300});
    grid.SetSpacing({20, 20});
    grid.SetPadding({20, 20, 20, 20});
    // Both counts are rounded down: 980 / 320 = 3.06 gives 3 columns and 680 / 320 = 2.1 gives 2
    // rows.
    auto dims = LayoutGroupExt::GetFlexibleDimensions(grid);
    EXPECT_EQ(dims.columns, 3);
    EXPECT_EQ(dims.rows, 2);
}

} // namespace
