// Buttons, toggles and sliders driven by the scripted pointer.
#include "tests/support/UiFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <cmath>
#include <vector>

namespace uitest {
namespace {

class WidgetTest : public UiFixture {};

TEST_F(WidgetTest, ButtonListenersComeAndGoAndTintFollowsThePointer) {
    Image& image = Box("Button", CanvasRect(), {0, 0}, {300, 120});
    auto& button = image.gameObject().AddComponent<Button>();
    // The three colours differ, so the image's tint alone tells which state the button is in.
    ColorBlock colors;
    colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    colors.highlightedColor = Color(0.9f, 0.9f, 0.9f, 1);
    colors.disabledColor = Color(1, 1, 1, 0.25f);
    button.SetColors(colors);
    int clicks = 0;
    uint64_t token = button.OnClick().listeners.Add([&] { ++clicks; });

    // Press and release are queued apart with frames between them, because the pressed tint can be
    // seen only while the pointer is still down. The point is the middle of the canvas, where the
    // button lies.
    InputState::QueuePointer({{540, 960}, true});
    Frames();
    EXPECT_EQ(image.Tint(), colors.pressedColor) << "held down";
    InputState::QueuePointer({{540, 960}, false});
    Frames();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image.Tint(), colors.highlightedColor) << "released, still hovered";

    // Add returned this token, and it is what names the listener to take off again.
    button.OnClick().listeners.Remove(token);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1) << "a removed listener hears nothing";

    // A working listener is bound again first; otherwise the unchanged count would prove nothing
    // about the disabled button.
    button.OnClick().listeners.Add([&] { ++clicks; });
    button.SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1) << "not interactable";
    EXPECT_EQ(image.Tint(), colors.disabledColor);
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndReportsEachChange) {
    Image& background = Box("Toggle", CanvasRect(), {0, 0}, {100, 100});
    Image& check = Box("Check", background.Rect(), {0, 0}, {60, 60});
    // The check mark covers the middle of the background, where the taps land, so it is taken out
    // of the pointer's hits.
    check.SetRaycastTarget(false);
    auto& toggle = background.gameObject().AddComponent<Toggle>();
    toggle.SetCheckGraphic(&check);
    std::vector<bool> changes;
    toggle.OnValueChanged().listeners.Add([&](bool on) { changes.push_back(on); });

    // A new toggle starts on, so the first tap reports false and the second true.
    EXPECT_TRUE(toggle.IsOn());
    Tap({540, 960});
    Tap({540, 960});
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    // The two taps brought the toggle back to on, so this is no change.
    toggle.SetIsOn(true);
    EXPECT_EQ(changes.size(), 2u) << "setting the same value raises nothing";
    // This changes the value and the check mark but calls no listener, so the count stays at two.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_FALSE(check.Enabled()) << "the check mark shows the value";
    // The canvas's graphics are read after frames have run; the background is the one left.
    Frames();
    EXPECT_EQ(canvas->Graphics().size(), 1u) << "a hidden check mark is not drawn";
}

// The click every button and toggle shares (its sound hangs on it) comes with a finger's click
// that the widget acts on, and before it acts; not with a press by code or a click on a widget
// that takes none.
TEST_F(WidgetTest, EveryClickAButtonOrToggleTakesIsAnnouncedOnce) {
    // The boxes sit 300 left and right of the middle at x 540, which gives the tap points 240 and
    // 840 below.
    auto& button = Box("Button", CanvasRect(), {-300, 0}, {200, 200}).gameObject().AddComponent<Button>();
    auto& toggle = Box("Toggle", CanvasRect(), {300, 0}, {200, 200}).gameObject().AddComponent<Toggle>();
    std::vector<const Selectable*> heard;
    int acted = 0;
    button.OnClick().listeners.Add([&] { ++acted; });
    Subscription clicks = Selectable::clicked().Subscribe([&](Selectable& s) {
        heard.push_back(&s);
        if (&s == &button) {
            // The listener counts in acted, so zero here proves that the announcement came before
            // the button's own event. The toggle's old value, on, proves the same for the toggle.
            EXPECT_EQ(acted, 0) << "announced before the button acts";
        } else {
            EXPECT_TRUE(toggle.IsOn()) << "announced before the toggle flips";
        }
    });
    const Vector2 onButton{240, 960}, onToggle{840, 960};
    Tap(onButton);
    Tap(onToggle);
    EXPECT_EQ(heard, (std::vector<const Selectable*>{&button, &toggle}));
    // The first subscriber expects acted to be 0, which no longer holds after the tap, so it is
    // dropped and replaced by one that just records.
    clicks.Reset();
    heard.clear();
    clicks = Selectable::clicked().Subscribe([&](Selectable& s) { heard.push_back(&s); });
    // Pressed while still interactable, so the button's listener runs and acted goes from 1 to 2,
    // yet nothing is announced.
    button.Press();
    button.SetInteractable(false);
    toggle.SetInteractable(false);
    Tap(onButton);
    Tap(onToggle);
    EXPECT_TRUE(heard.empty()) << "a press by code, then widgets that take no click";
    // One tap and one press by code make two; the taps on the disabled widgets add nothing.
    EXPECT_EQ(acted, 2);
}

TEST_F(WidgetTest, SliderFollowsPressAndDragAndDrivesItsFill) {
    // A 600-wide bar centred on screen: x 240..840.
    RectTransform& bar = Element("Slider", CanvasRect(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 40});
    bar.gameObject().AddComponent<Image>();
    RectTransform& fill = Element("Fill", bar, {0, 0}, {1, 1}, {}, {});
    // The fill lies over the bar, so it must not take the pointer's hits in the bar's place.
    fill.gameObject().AddComponent<Image>().SetRaycastTarget(false);
    auto& slider = bar.gameObject().AddComponent<Slider>();
    slider.SetFillRect(&fill);
    slider.SetMinValue(0);
    slider.SetMaxValue(10);
    std::vector<float> values;
    slider.OnValueChanged().listeners.Add([&](float v) { values.push_back(v); });

    // 150 of the bar's 600 is a quarter, and a quarter of the range 0 to 10 is 2.5.
    Tap({240 + 150, 960});
    EXPECT_NEAR(slider.Value(), 2.5f, 1e-4f);
    Frames();
    EXPECT_NEAR(fill.Size().x, 150, 0.01f) << "the fill reaches the value";

    // The drag ends at x 900, 60 past the bar's right end at 840, so the value stops at the
    // maximum.
    Play(InputState::Drag({240 + 150, 960}, {900, 960}, 3));
    EXPECT_EQ(slider.Value(), 10.0f) << "clamped at the end";
    slider.SetWholeNumbers(true);
    // 0.34 of 0 to 10 is 3.4, which whole numbers round to 3.
    slider.SetNormalizedValue(0.34f);
    EXPECT_EQ(slider.Value(), 3.0f);
    EXPECT_EQ(values.back(), 3.0f);
}

// Two sliders that mirror each other (one shows v, the other 1 - v) stay bounded, values that are
// not numbers are refused instead of echoing for ever, and so for toggles.
TEST_F(WidgetTest, SlidersAndTogglesThatEchoEachOtherStayBounded) {
    auto& a = Element("A", CanvasRect(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {600, 40})
                  .gameObject()
                  .AddComponent<Slider>();
    auto& b = Element("B", CanvasRect(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100}, {600, 40})
                  .gameObject()
                  .AddComponent<Slider>();
    int heard = 0;
    a.OnValueChanged().listeners.Add([&](float v) {
        ++heard;
        b.SetValue(1 - v);
    });
    b.OnValueChanged().listeners.Add([&](float v) {
        ++heard;
        a.SetValue(1 - v);
    });
    // a takes 0.25 and is heard, b takes 0.75 and is heard, then b's listener sets a to 0.25
    // again, which is no change and ends the echo. Quarters are exact in a float, so the value
    // comes back equal.
    a.SetValue(0.25f);
    EXPECT_EQ(heard, 2);
    EXPECT_FLOAT_EQ(b.Value(), 0.75f);
    LogCapture log;
    // Each setter gets each bad value. The value, the upper bound and the listener count must all
    // come through untouched.
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        a.SetValue(bad);
        a.SetMinValue(bad);
        a.SetMaxValue(bad);
        a.SetNormalizedValue(bad);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Slider values must be finite numbers."));
    EXPECT_FLOAT_EQ(a.Value(), 0.25f);
    EXPECT_FLOAT_EQ(a.MaxValue(), 1.0f);
    EXPECT_EQ(heard, 2);

    // Toggles where one follows the other and the other does the opposite would flip for ever.
    auto& follower = Element("Follow", CanvasRect(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {50, 50})
                         .gameObject()
                         .AddComponent<Toggle>();
    auto& contrary = Element("Contrary", CanvasRect(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {50, 50})
                         .gameObject()
                         .AddComponent<Toggle>();
    int flips = 0;
    follower.OnValueChanged().listeners.Add([&](bool on) {
        ++flips;
        contrary.SetIsOn(on);
    });
    contrary.OnValueChanged().listeners.Add([&](bool on) {
        ++flips;
        follower.SetIsOn(!on);
    });
    // Both toggles start on. The follower goes off (1 flip) and turns the contrary one off (2
    // flips), whose listener sets the follower on again. That last change is stored but not
    // announced, so the loop ends at two.
    follower.SetIsOn(false);
    EXPECT_EQ(flips, 2);
    EXPECT_FALSE(contrary.IsOn());
    EXPECT_TRUE(follower.IsOn()) << "the echo's last word is kept";
}

} // namespace
} // namespace uitest
