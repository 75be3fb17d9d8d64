// Rect layout under the scaled overlay canvas: anchors, pivots and sizes seen in screen pixels
// on different phones, scale and rotation, the safe area and screen/local conversions.
#include "tests/support/UiFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>
#include <cstdint>

namespace uitest {
namespace {

class RectLayoutTest : public UiFixture {};

TEST_F(RectLayoutTest, ScalerMatchesWidthAndHeightHalfWay) {
    struct Case {
        int width, height;
        float expected;
    } cases[] = {
        {1080, 1920, 1.0f},              // the reference phone
        {540, 960, 0.5f},                // same shape, half the pixels
        {1080, 2400, std::sqrt(1.25f)},  // taller: the height counts half
        {2160, 1920, std::sqrt(2.0f)},   // a tablet twice as wide
        {1440, 2560, 1440.0f / 1080.0f}, // same shape, more pixels
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        Frames();
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4f) << c.width << "x" << c.height;
        EXPECT_NEAR(CanvasRect().Size().x * c.expected, static_cast<float>(c.width), 0.01f);
        EXPECT_NEAR(CanvasRect().Size().y * c.expected, static_cast<float>(c.height), 0.01f);
    }
}

// Layout values that are not numbers are refused where they are set, so none spreads down the
// tree or marks the transforms changed every frame.
TEST_F(RectLayoutTest, ValuesThatAreNotNumbersAreRefused) {
    RectTransform& panel = Element("Panel", CanvasRect(), {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {300, 200});
    RectTransform& child = Element("Child", panel, {0, 0}, {1, 1}, {}, {});
    Image& bar = child.gameObject().AddComponent<Image>();
    bar.SetType(ImageType::Filled);
    bar.SetFillAmount(0.5f);
    Frames();
    LogCapture log;
    const float nan = std::nanf("");
    for (float bad : {nan, INFINITY}) {
        panel.SetSizeDelta({bad, 200});
        panel.SetAnchoredPosition({10, bad});
        panel.SetAnchors({bad, 0}, {1, 1});
        panel.SetPivot({bad, bad});
        panel.SetSizeWithCurrentAnchors(Axis::Horizontal, bad);
        panel.SetLocalScale({bad, 1, 1});
        panel.SetZRotation(bad);
        canvas->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(bad);
        canvas->GetComponent<CanvasScaler>()->SetReferenceResolution({bad, 1920});
    }
    bar.SetFillAmount(nan);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RectTransform size must be finite numbers."));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CanvasScaler settings must be finite numbers."));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "An image's fill amount must be a number."));
    Frames();
    const uint64_t stamp = child.transform().ChangeStamp();
    Frames(3);
    EXPECT_EQ(child.transform().ChangeStamp(), stamp) << "nothing is re-stamped frame after frame";
    EXPECT_EQ(panel.Size(), Vector2(300, 200));
    EXPECT_EQ(child.Size(), Vector2(300, 200));
    EXPECT_EQ(panel.AnchoredPosition(), Vector2(10, 20));
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    EXPECT_EQ(bar.FillAmount(), 0.5f);
}

TEST_F(RectLayoutTest, AnchoredElementsKeepTheirEdgesOnTwoScreens) {
    // A close button in the top-right corner, a bottom bar stretched with side margins, and a
    // panel filling the screen inside a 40-unit frame.
    RectTransform& close = Element("Close", CanvasRect(), {1, 1}, {1, 1}, {-20, -20}, {200, 100}, {1, 1});
    RectTransform& bar = Element("Bar", CanvasRect(), {0, 0}, {1, 0}, {0, 30}, {-40, 150}, {0.5f, 0});
    RectTransform& panel = Element("Panel", CanvasRect(), {0, 0}, {1, 1}, {0, 0}, {-80, -80});

    for (Vector2 screen : {Vector2(1080, 1920), Vector2(1080, 2400)}) {
        Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        Frames();
        float s = canvas->ScaleFactor();
        Vector3 c[4];
        close.GetWorldCorners(c);
        EXPECT_NEAR(c[2].x, screen.x - 20 * s, 0.01f) << "right edge, screen " << screen.y;
        EXPECT_NEAR(c[2].y, screen.y - 20 * s, 0.01f) << "top edge";
        EXPECT_NEAR(c[2].x - c[0].x, 200 * s, 0.01f);
        EXPECT_NEAR(c[2].y - c[0].y, 100 * s, 0.01f);

        bar.GetWorldCorners(c);
        EXPECT_NEAR(c[0].x, 20 * s, 0.01f);
        EXPECT_NEAR(c[2].x, screen.x - 20 * s, 0.01f);
        EXPECT_NEAR(c[0].y, 30 * s, 0.01f);
        EXPECT_NEAR(c[2].y, 180 * s, 0.01f);

        panel.GetWorldCorners(c);
        EXPECT_NEAR(c[0].x, 40 * s, 0.01f);
        EXPECT_NEAR(c[2].y, screen.y - 40 * s, 0.01f);
    }
}

TEST_F(RectLayoutTest, ChildrenFollowTheirParentsRectangle) {
    RectTransform& parent = Element("Parent", CanvasRect(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform& child = Element("Child", parent, {0, 0}, {0.5f, 1}, {10, 0}, {0, -20}, {0, 0.5f});
    Frames();
    EXPECT_EQ(child.GetRect(), Rect(0, -90, 200, 180));
    parent.SetSizeDelta({600, 200});
    Frames();
    EXPECT_EQ(child.GetRect(), Rect(0, -90, 300, 180)) << "the stretched width follows the parent";
    EXPECT_EQ(child.transform().LocalPosition(), Vector3(-290, 0, 0))
        << "pivot 10 units right of the left anchor";
}

TEST_F(RectLayoutTest, ScaleAndZRotationTurnTheCorners) {
    RectTransform& box = Element("Box", CanvasRect(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    box.SetZRotation(90);
    box.SetLocalScale({2, 2, 1});
    Frames();
    EXPECT_NEAR(box.ZRotation(), 90, 1e-3f);
    Vector3 c[4];
    box.GetWorldCorners(c);
    // Bottom-left of the box (-100, -50) turns to (50, -100), then doubles.
    EXPECT_NEAR(c[0].x, 540 + 100, 0.01f);
    EXPECT_NEAR(c[0].y, 960 - 200, 0.01f);

    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {540 + 100, 960 - 200}, local));
    EXPECT_NEAR(local.x, -100, 0.01f);
    EXPECT_NEAR(local.y, -50, 0.01f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {540, 960 + 150}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {540 + 150, 960}))
        << "the long side now runs up the screen";
}

TEST_F(RectLayoutTest, SafeAreaGivesAnchorsInsideTheScreen) {
    Vector2 min, max;
    SafeArea::Anchors(min, max);
    EXPECT_EQ(min, Vector2(0, 0)) << "the whole screen until the device says otherwise";
    EXPECT_EQ(max, Vector2(1, 1));

    SafeArea::Set(Rect(0, 60, 1080, 1800)); // a notch at the top, a gesture bar at the bottom
    SafeArea::Anchors(min, max);
    RectTransform& safe = Element("Safe", CanvasRect(), min, max, {0, 0}, {0, 0});
    Frames();
    Vector3 c[4];
    safe.GetWorldCorners(c);
    EXPECT_NEAR(c[0].y, 60, 0.01f);
    EXPECT_NEAR(c[2].y, 1860, 0.01f);
}

} // namespace
} // namespace uitest
