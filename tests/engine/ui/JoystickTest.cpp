// The on-screen stick driven by the scripted pointer through the event system.
#include "tests/support/UiFixture.h"

#include "engine/ui/Joystick.h"

#include <vector>

namespace uitest {
namespace {

// Plays pointer samples over a joystick built from a drag area, a base and a knob, then checks the
// direction it reports and where base and knob end up. The constructor lays out the stick, Hold()
// leaves the pointer down so the held state can be read, and Up() ends the press. Direction is the
// finger's offset from the base's centre divided by the base's radius of 150, cut to length 1.
class JoystickTest : public UiFixture {
protected:
    // The lower half of the screen is the drag area; the base (300 across) sits at (540, 460).
    static constexpr Vector2 BASE_CENTRE{540, 460};
    Joystick* stick = nullptr;
    RectTransform* base = nullptr;
    RectTransform* knob = nullptr;

    JoystickTest() {
        RectTransform& area = Element("Stick", CanvasRect(), {0, 0}, {1, 0.5f}, {}, {});
        // The image is fully transparent but remains the raycast target for presses; base and knob
        // opt out below, so the press lands on the object that carries the Joystick.
        area.gameObject().AddComponent<Image>().SetColor(Color(1, 1, 1, 0));
        // The area spans 1080 x 960 with its centre at (540, 480), and the offset of -20 puts the
        // base at BASE_CENTRE.
        base = &Box("Base", area, {0, -20}, {300, 300}).Rect();
        base->gameObject().GetComponent<Image>()->SetRaycastTarget(false);
        knob = &Box("Knob", *base, {}, {120, 120}).Rect();
        knob->gameObject().GetComponent<Image>()->SetRaycastTarget(false);
        stick = &area.gameObject().AddComponent<Joystick>();
        stick->SetBackground(base);
        stick->SetHandle(knob);
        Frames();
    }

    // Presses at `from`, drags to `to` and holds there (no release).
    void Hold(Vector2 from, Vector2 to) {
        auto samples = InputState::Drag(from, to, 4);
        // Forcing the last sample to pressed keeps the drag alive at its end point, so the caller
        // has to finish it with Up().
        samples.back().pressed = true;
        Play(samples);
    }
    void Up(Vector2 at) { Play({{at, false}}); }
};

struct DragCase {
    const char* name;
    Vector2 to; // from the base's centre, in screen pixels
    JoystickAxis axis;
    Vector2 direction;
};

TEST_F(JoystickTest, ScriptedDragGivesDirectionAndMagnitudeAndReleaseGivesZero) {
    // The dead zone cuts without rescaling: (-30, 0) is 30 / 150 = 0.2 and is reported as it is,
    // while (10, 5) has a length of about 0.07 and reads zero. The 600 drag ends at y 1060, above
    // the area's top edge at 960, and still steers the stick.
    const DragCase cases[] = {
        {"half way right", {75, 0}, JoystickAxis::Both, {0.5f, 0}},
        {"past the rim up is clamped to length 1", {0, 600}, JoystickAxis::Both, {0, 1}},
        {"diagonal past the rim", {300, -300}, JoystickAxis::Both, {0.70711f, -0.70711f}},
        {"just outside the dead zone", {-30, 0}, JoystickAxis::Both, {-0.2f, 0}},
        {"inside the dead zone reads centred", {10, 5}, JoystickAxis::Both, {0, 0}},
        {"horizontal only drops y", {60, 120}, JoystickAxis::Horizontal, {0.4f, 0}},
        {"vertical only drops x", {60, 120}, JoystickAxis::Vertical, {0, 0.8f}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        stick->SetAxis(c.axis);
        Hold(BASE_CENTRE, BASE_CENTRE + c.to);
        EXPECT_TRUE(stick->Held());
        EXPECT_NEAR(stick->Direction().x, c.direction.x, 1e-4f);
        EXPECT_NEAR(stick->Direction().y, c.direction.y, 1e-4f);
        EXPECT_LE(stick->Direction().Magnitude(), 1.0f + 1e-6f);
        Up(BASE_CENTRE + c.to);
        EXPECT_FALSE(stick->Held());
        EXPECT_EQ(stick->Direction(), Vector2());
        EXPECT_EQ(knob->AnchoredPosition(), Vector2()) << "the knob centres on release";
    }
}

TEST_F(JoystickTest, KnobFollowsTheFingerWithinItsRangeAndAPressOutsideTheAreaDoesNothing) {
    stick->SetHandleRange(0.5f);
    // The press is 40 off centre on purpose: measured from the press point, x would be about
    // -0.995 and fail the check below. The range shortens only the knob's travel, so the direction
    // still reaches -1.
    Hold(BASE_CENTRE + Vector2(0, 40), BASE_CENTRE + Vector2(-400, 0));
    EXPECT_NEAR(knob->AnchoredPosition().x, -75, 1e-3f) << "radius 150 x range 0.5";
    EXPECT_NEAR(stick->Horizontal(), -1, 1e-5f);
    Up(BASE_CENTRE);

    Hold({540, 1500}, {700, 1500}); // the upper half is not the stick's
    EXPECT_FALSE(stick->Held());
    EXPECT_EQ(stick->Direction(), Vector2());
    Up({700, 1500});
}

TEST_F(JoystickTest, ReleaseWhenToldOrWhenDisabledEvenWhileTheFingerStaysDown) {
    Hold(BASE_CENTRE, BASE_CENTRE + Vector2(150, 0));
    ASSERT_NEAR(stick->Horizontal(), 1, 1e-5f);
    stick->Release();
    EXPECT_EQ(stick->Direction(), Vector2());
    // The pointer is still down 100 to the right, which would read about 0.67 if the stick had
    // kept following it.
    Play({{BASE_CENTRE + Vector2(100, 0), true}});
    EXPECT_EQ(stick->Direction(), Vector2()) << "a released stick ignores the rest of that drag";
    Up(BASE_CENTRE);

    Hold(BASE_CENTRE, BASE_CENTRE + Vector2(0, -150));
    ASSERT_NEAR(stick->Vertical(), -1, 1e-5f);
    // No frame runs before the checks, so disabling must itself clear the direction and centre the
    // knob.
    stick->SetEnabled(false);
    EXPECT_EQ(stick->Direction(), Vector2());
    EXPECT_EQ(knob->AnchoredPosition(), Vector2());
    Up(BASE_CENTRE);
}

TEST_F(JoystickTest, FloatingBaseJumpsToThePressAndReturnsOnRelease) {
    stick->SetMode(JoystickMode::Floating);
    const Vector2 rest = base->AnchoredPosition();
    const Vector2 press = BASE_CENTRE + Vector2(-200, -100);
    Play({{press, true}});
    EXPECT_EQ(stick->Direction(), Vector2()) << "the stick starts centred under the finger";
    EXPECT_NEAR(base->AnchoredPosition().x, rest.x - 200, 1e-3f);
    Play({{press + Vector2(0, 75), true}});
    // 75 / 150 gives 0.5. From the resting centre the finger would be at (-200, -25), and the
    // vertical value would come out negative.
    EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-4f) << "measured from where the base jumped to";
    Up(press);
    EXPECT_EQ(base->AnchoredPosition(), rest);
}

} // namespace
} // namespace uitest
