/*
 * Checks that a tweener moves, fades and punches its target, starting from known authored values.
 * Tweener() builds the panel, and each test sets targets in data(), starts a tween and runs frames
 * past its end before reading the result.
 */
#include "tests/support/UiFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/widgets/UITweener.h"

using namespace uitest;
namespace UI = quorvel::Runtime::UI;

namespace {

class TweenerTest : public UiFixture {
protected:
    // Authored start: position (10, 20), alpha 0.4 if there is a group. Tweens last 0.5 s, so a
    // wait of 0.6 s outlasts one.
    UI::UITweener& Tweener(bool withGroup) {
        RectTransform& rect =
            Element("Panel", CanvasRect(), {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 100});
        if (withGroup) rect.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.4f);
        auto& t = rect.gameObject().AddComponent<UI::UITweener>();
        t.SetDuration(0.5f);
        return t;
    }
    // Adding 0.5 before the cast rounds to the nearest whole frame instead of down.
    void Seconds(float s) { Frames(static_cast<int>(s / FRAME + 0.5f)); }
};

TEST_F(TweenerTest, FadeInWinsOverTheAuthoredAlphaAndResetRestoresTheStart) {
    UI::UITweener& t = Tweener(true);
    t.data().alpha = 0.2f;
    t.data().offset = {100, 0};
    t.FadeIn();
    Seconds(0.6f);
    auto* group = t.Target()->GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    // Moves alpha off 1 so that Alpha() has a distance to cover; ending at 1 and not 0.2 shows
    // which target is stored.
    group->SetAlpha(0.5f);
    t.Alpha();
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << "FadeIn overwrote the stored target";

    t.Move();
    Seconds(0.6f);
    EXPECT_NEAR(t.Target()->AnchoredPosition().x, 110.0f, 1e-3f);
    t.ResetTween();
    EXPECT_EQ(t.Target()->AnchoredPosition(), Vector2(10, 20));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.4f);
}

TEST_F(TweenerTest, AlphaWithoutACanvasGroupIsRefusedWithItsLine) {
    LogCapture log;
    UI::UITweener& t = Tweener(false);
    t.FadeOut();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "To modify alpha, attach CanvasGroup to target."));
}

TEST_F(TweenerTest, APunchGrowsAndSettlesBackAndCompletesOnce) {
    UI::UITweener& t = Tweener(false);
    t.data().scale = {1.5f, 1.5f};
    int completed = 0;
    t.events().onComplete.listeners.Add([&] { ++completed; });
    t.Punch();
    // Half of the 0.5 s duration, near the 1.5 peak.
    Seconds(0.25f);
    EXPECT_GT(t.Target()->LocalScale().x, 1.3f);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(t.Target()->LocalScale().x, 1.0f);
    EXPECT_EQ(completed, 1);
}

} // namespace
