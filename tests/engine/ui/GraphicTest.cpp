// What graphics hand the renderer: text wrapped and aligned in its box, filled images, tint and
// group alpha in the vertex colours, and masks that clip the pointer.
#include "tests/support/UiFixture.h"

#include "engine/render/Font.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <string>

namespace uitest {
namespace {

// Builds text and images on the fixture's canvas, runs frames, then has the canvas write its
// geometry into a mesh and checks the vertex positions, colours and draw commands that come out.
// Positions are in canvas units with the origin at the canvas centre. One mesh serves a whole
// test, so it is cleared before a rebuild to keep earlier vertices out of the measurement.
class GraphicTest : public UiFixture {
protected:
    UiMesh mesh;
    // With no vertices the limits stay inverted at plus and minus 1e9, so an empty mesh has to be
    // checked through its vertex list, not through this rectangle.
    Rect Bounds() const {
        float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
        for (const UiVertex& v : mesh.vertices) {
            xMin = std::min(xMin, v.position.x), xMax = std::max(xMax, v.position.x);
            yMin = std::min(yMin, v.position.y), yMax = std::max(yMax, v.position.y);
        }
        return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
    }
};

TEST_F(GraphicTest, TextWrapsAtWordsAndAligns) {
    RectTransform& box = Element("Label", CanvasRect(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 400});
    auto& text = box.gameObject().AddComponent<Text>();
    text.SetFontSize(40);
    text.SetText("Collect coins to open new weapons");
    Frames();
    const auto& lines = text.Lines();
    ASSERT_GE(lines.size(), 2u);
    for (const auto& line : lines) {
        EXPECT_LE(line.width, 300.0f);
        // The line's end offset is exclusive, so a space kept at either side of a wrap would show
        // up in this substring.
        std::string s = text.GetText().substr(line.begin, line.end - line.begin);
        EXPECT_TRUE(s.front() != ' ' && s.back() != ' ') << "'" << s << "' breaks between words";
    }
    EXPECT_NEAR(text.PreferredHeight(), lines.size() * Font::Default().LineHeight(40), 1e-3f);

    // No frame runs between this change and the reads below, so the line count and preferred width
    // must already reflect the new mode.
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(text.Lines().size(), 1u);
    EXPECT_GT(text.PreferredWidth(), 300.0f);

    text.SetText("OK");
    text.SetAlignment(TextAnchor::MiddleCenter);
    canvas->BuildMesh(mesh);
    Rect drawn = Bounds();
    EXPECT_NEAR(drawn.Center().x, 0, 3.0f) << "centred across";
    EXPECT_NEAR(drawn.Center().y, 0, 15.0f) << "and about the middle";
    text.SetAlignment(TextAnchor::UpperLeft);
    mesh.Clear();
    canvas->BuildMesh(mesh);
    // The 300 x 400 box is centred on the canvas, so its left edge is at -150 and its top at 200;
    // the first line of size 40 must start within 40 units of that top.
    EXPECT_NEAR(Bounds().XMin(), -150, 5.0f);
    EXPECT_LE(Bounds().YMax(), 200.0f);
    EXPECT_GT(Bounds().YMax(), 200.0f - 40.0f);
}

TEST_F(GraphicTest, FilledImagesShowTheirShare) {
    Image& bar = Box("Bar", CanvasRect(), {0, 0}, {400, 100});
    bar.SetType(ImageType::Filled);
    // Expected bounds are x, y, width and height around the bar's centre. A quarter of 400 is 100
    // units: origin 0 starts at -200, origin 1 ends at 200 and so starts at 100.
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect bounds;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, Rect(-200, -50, 100, 100)},
        {FillMethod::Horizontal, 1, 0.25f, Rect(100, -50, 100, 100)},
        {FillMethod::Vertical, 0, 0.5f, Rect(-200, -50, 400, 50)},
        {FillMethod::Radial360, 0, 0.5f,
         Rect(-200, -50, 200, 100)}, // clockwise from the bottom: the left half
        {FillMethod::Radial360, 0, 1.0f, Rect(-200, -50, 400, 100)},
    };
    for (const Case& c : cases) {
        bar.SetFillMethod(c.method);
        bar.SetFillOrigin(c.origin);
        bar.SetFillAmount(c.amount);
        Frames();
        mesh.Clear();
        canvas->BuildMesh(mesh);
        Rect b = Bounds();
        EXPECT_NEAR(b.x, c.bounds.x, 1e-3f) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_NEAR(b.y, c.bounds.y, 1e-3f);
        EXPECT_NEAR(b.width, c.bounds.width, 1e-3f);
        EXPECT_NEAR(b.height, c.bounds.height, 1e-3f);
    }
    // The bar is still Radial360 from the last case; an amount of zero must emit no vertices at
    // all.
    bar.SetFillAmount(0);
    mesh.Clear();
    canvas->BuildMesh(mesh);
    EXPECT_TRUE(mesh.vertices.empty());
}

TEST_F(GraphicTest, VertexColoursCarryTintAndGroupAlpha) {
    Image& image = Box("Icon", CanvasRect(), {0, 0}, {100, 100});
    image.SetColor(Color(1, 0.5f, 0, 1));
    image.SetTint(Color(0.5f, 1, 1, 1));
    auto& group = CanvasRect().gameObject().AddComponent<CanvasGroup>();
    group.SetAlpha(0.25f);
    Frames();
    canvas->BuildMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // Colour and tint multiply per channel, and the alpha of the group on the canvas object scales
    // the result: (1 x 0.5, 0.5 x 1, 0 x 1, 1 x 1 x 0.25).
    EXPECT_EQ(mesh.vertices[0].color, Color(0.5f, 0.5f, 0, 0.25f));
    ASSERT_EQ(mesh.commands.size(), 1u);
    EXPECT_FALSE(mesh.commands[0].clipped);
}

} // namespace
} // namespace uitest
