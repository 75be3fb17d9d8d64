// The event path with the engine's scripted pointer: raycasts through nested canvas groups,
// the order of pointer events, scroll view drags with inertia and the elastic edge.
#include "tests/support/UiFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <cmath>
#include <string>
#include <vector>

namespace uitest {
namespace {

// Writes down every pointer event it gets.
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    // Filled in order of arrival and kept across Play calls, so a test that checks a later phase
    // by itself clears it first.
    std::vector<std::string> events;
    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
};

// And the drags, with each frame's delta.
class DragRecorder final : public Recorder,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    std::vector<Vector2> deltas;
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    // Consecutive drags become a single "drag" entry, so the expected event list does not depend
    // on how many frames the drag took; deltas still gets one entry per call.
    void OnDrag(PointerEventData& e) override {
        if (events.empty() || events.back() != "drag") events.push_back("drag");
        deltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

// Destroys its object at once from one kind of pointer event; the recorder after it on the same
// object must not be reached.
class Destroyer final : public Behaviour,
                        public IPointerEnterHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler {
public:
    // Names the one event that triggers the destruction, spelled as in the handlers below; the
    // others pass without effect.
    std::string on;
    bool destroySystem = false;
    void OnPointerEnter(PointerEventData&) override { Maybe("enter"); }
    void OnPointerDown(PointerEventData&) override { Maybe("down"); }
    void OnPointerUp(PointerEventData&) override { Maybe("up"); }
    void OnPointerClick(PointerEventData&) override { Maybe("click"); }
    void OnBeginDrag(PointerEventData&) override { Maybe("begin"); }
    void OnDrag(PointerEventData&) override { Maybe("drag"); }

private:
    // Destroying its own object ends this component while the method is still running, so that is
    // the last thing done and no member may be read after it. With destroySystem the event
    // system's object goes instead, in the middle of its own dispatch.
    void Maybe(const char* event) {
        if (on != event) return;
        if (destroySystem)
            Object::DestroyImmediate(&EventSystem::Current()->gameObject());
        else
            Object::DestroyImmediate(&gameObject());
    }
};

class EventSystemTest : public UiFixture {
protected:
    // Lifts and presses again at the same place between two frames.
    void LiftAndPressAgain(Vector2 at) {
        // No frame runs between the two calls, so both changes belong to the frame that follows.
        // The pointer must already be down, or the first call lifts nothing.
        InputState::SetPointer(at, false);
        InputState::SetPointer(at, true);
        Frames();
    }
};

TEST_F(EventSystemTest, ClickThroughNestedCanvasGroups) {
    // Each case sets flags on the two groups and says which button gets the click. Where a group
    // does not block, the front button is not hit and the tap falls through to the backdrop. A
    // group that is not interactable still takes the hit, so neither button clicks. An inner group
    // that ignores its parents goes by its own flags.
    struct Case {
        const char* name;
        bool outerBlocks, innerBlocks, innerInteractable, innerIgnoresParents;
        bool frontClicked, backClicked;
    } cases[] = {
        {"both groups block", true, true, true, false, true, false},
        {"outer lets the pointer through", false, true, true, false, false, true},
        {"inner lets the pointer through", true, false, true, false, false, true},
        {"inner not interactable: hit, no click", true, true, false, false, false, false},
        {"inner ignores the outer group", false, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        // A full-screen backdrop button behind two nested groups holding the front button.
        RectTransform& backRect = Element("Back", CanvasRect(), {0, 0}, {1, 1}, {}, {});
        backRect.gameObject().AddComponent<Image>();
        auto& back = backRect.gameObject().AddComponent<Button>();
        RectTransform& outer = Element("Outer", CanvasRect(), {0, 0}, {1, 1}, {}, {});
        auto& outerGroup = outer.gameObject().AddComponent<CanvasGroup>();
        outerGroup.SetBlocksRaycasts(c.outerBlocks);
        outerGroup.SetAlpha(0.5f);
        RectTransform& inner = Element("Inner", outer, {0, 0}, {1, 1}, {}, {});
        auto& innerGroup = inner.gameObject().AddComponent<CanvasGroup>();
        innerGroup.SetBlocksRaycasts(c.innerBlocks);
        innerGroup.SetInteractable(c.innerInteractable);
        innerGroup.SetIgnoreParentGroups(c.innerIgnoresParents);
        innerGroup.SetAlpha(0.4f);
        Image& frontImage = Box("Front", inner, {0, 0}, {300, 120});
        auto& front = frontImage.gameObject().AddComponent<Button>();
        int frontClicks = 0, backClicks = 0;
        front.OnClick().listeners.Add([&] { ++frontClicks; });
        back.OnClick().listeners.Add([&] { ++backClicks; });

        Tap({540, 960});
        EXPECT_EQ(frontClicks, c.frontClicked ? 1 : 0) << c.name;
        EXPECT_EQ(backClicks, c.backClicked ? 1 : 0) << c.name;
        // Through both groups the alpha is 0.5 * 0.4 = 0.2; ignoring the parent leaves the inner
        // 0.4.
        EXPECT_NEAR(frontImage.Rect().GroupAlpha(), c.innerIgnoresParents ? 0.4f : 0.2f, 1e-6f)
            << c.name << ": nested alphas multiply";
        // The listeners refer to counters local to this pass, and a leftover button could catch
        // the next case's tap, so both trees go before the pass ends.
        Object::DestroyImmediate(&backRect.gameObject());
        Object::DestroyImmediate(&outer.gameObject());
        Frames();
    }
}

TEST_F(EventSystemTest, PointerEventsArriveInOrderAndClicksNeedTheSameObject) {
    // Canvas offset 0 is screen x 540, so A covers x 240 to 440 and B 640 to 840. The small move
    // from (340, 960) to (345, 962) stays inside A and still counts as a click.
    Image& a = Box("A", CanvasRect(), {-200, 0}, {200, 200});
    Image& b = Box("B", CanvasRect(), {200, 0}, {200, 200});
    auto& ra = a.gameObject().AddComponent<Recorder>();
    auto& rb = b.gameObject().AddComponent<Recorder>();

    Play({{{340, 960}, false}, {{340, 960}, true}, {{345, 962}, false}});
    EXPECT_EQ(ra.events, (std::vector<std::string>{"enter", "down", "up", "click"}));
    EXPECT_TRUE(EventSystem::IsPointerOverUI());

    // Pressed on A, released over B: A gets its up but no click, B only the hover.
    ra.events.clear();
    // The pointer already rests on A from the previous play, so no second enter comes. On release
    // the up goes to the object that was pressed, not to the one underneath.
    Play({{{340, 960}, true}, {{740, 960}, true}, {{740, 960}, false}});
    EXPECT_EQ(ra.events, (std::vector<std::string>{"down", "exit", "up"}));
    EXPECT_EQ(rb.events, (std::vector<std::string>{"enter"}));

    Play({{{540, 1500}, false}});
    EXPECT_EQ(rb.events.back(), "exit");
    EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "nothing under the pointer";
}

TEST_F(EventSystemTest, DragReportsEachFramesDeltaAndEndsOnRelease) {
    Image& handle = Box("Handle", CanvasRect(), {0, 0}, {600, 300});
    auto& r = handle.gameObject().AddComponent<DragRecorder>();
    // Four moves of 200 / 4 = 50 units. The box spans x 240 to 840, so the release at 740 is still
    // over it.
    Play(InputState::Drag({540, 960}, {540 + 200, 960}, 4));
    EXPECT_EQ(r.events, (std::vector<std::string>{"enter", "down", "begin", "drag", "up", "click", "end"}))
        << "the pressed object dragged itself, so releasing over it still clicks";
    ASSERT_EQ(r.deltas.size(), 4u);
    for (const Vector2& d : r.deltas)
        EXPECT_EQ(d, Vector2(50, 0));
    EXPECT_EQ(EventSystem::TouchCount(), 0);
    InputState::QueuePointer({{540, 960}, true});
    Frames();
    EXPECT_EQ(EventSystem::TouchCount(), 1);
}

// The sanitizer build catches the event walk going on through a destroyed object.
TEST_F(EventSystemTest, HandlersMayDestroyTheirObjectOrTheEventSystemAtOnce) {
    for (bool destroySystem : {false, true})
        for (const char* on : {"enter", "down", "up", "click", "begin", "drag"}) {
            SCOPED_TRACE(std::string(on) + (destroySystem ? " (the event system)" : ""));
            // An earlier pass may have destroyed the event system, and the destroyer uses
            // Current() unchecked, so one has to exist before each pass.
            if (!EventSystem::Current()) GameObject::Create("EventSystem").AddComponent<EventSystem>();
            Image& box = Box("Box", CanvasRect(), {0, 0}, {400, 400});
            auto& destroyer = box.gameObject().AddComponent<Destroyer>();
            destroyer.on = on;
            destroyer.destroySystem = destroySystem;
            // Added after the destroyer, so it stands behind it in the component order. It is held
            // by a Ref because the object may be gone by the time it is asked about.
            Ref<DragRecorder> after = &box.gameObject().AddComponent<DragRecorder>();
            // (400, 700) lies below the box, whose lower edge is at y 760, so the drag's first
            // sample brings the enter. The drag and the tap give the other events their turn, and
            // whatever follows the destruction runs without the object or without the event
            // system.
            Play({{{400, 700}, false}});
            Play(InputState::Drag({540, 960}, {540, 1100}, 3));
            Play(InputState::Tap({540, 960}));
            if (destroySystem) {
                EXPECT_EQ(EventSystem::Current(), nullptr);
                Object::DestroyImmediate(&box.gameObject());
            } else {
                EXPECT_TRUE(after.Empty());
            }
        }
}

TEST_F(EventSystemTest, ALiftAndAPressInOneFrameEndTheFirstPressFirst) {
    Image& box = Box("Box", CanvasRect(), {0, 0}, {400, 400});
    auto& r = box.gameObject().AddComponent<Recorder>();
    Play({{{540, 960}, true}});
    LiftAndPressAgain({540, 960});
    Play({{{540, 960}, false}});
    EXPECT_EQ(r.events, (std::vector<std::string>{"enter", "down", "up", "click", "down", "up", "click"}));
    // A tap shorter than a frame while nothing was held: a press, its release and its click.
    r.events.clear();
    // The pointer is up again before the frame reads it, so its state at that moment alone would
    // show no press; the two changes have to be kept one by one.
    InputState::SetPointer({540, 960}, true);
    InputState::SetPointer({540, 960}, false);
    Frames();
    EXPECT_EQ(r.events, (std::vector<std::string>{"down", "up", "click"}));
}

// A pointer position that is not a number is not a place: no drag starts from it and nothing
// dragged takes it.
TEST_F(EventSystemTest, PointerPositionsThatAreNotNumbersAreIgnored) {
    Image& handle = Box("Handle", CanvasRect(), {0, 0}, {600, 300});
    auto& r = handle.gameObject().AddComponent<DragRecorder>();
    const float nan = std::nanf("");
    // Between a good press and a good release come two bad samples, one with both coordinates bad
    // and one with x alone. Taken as moves they could start a drag; the last good position is kept
    // instead.
    Play({{{540, 960}, true}, {{nan, nan}, true}, {{nan, 960}, true}, {{540, 960}, false}});
    EXPECT_EQ(r.events, (std::vector<std::string>{"enter", "down", "up", "click"}));
    EXPECT_EQ(EventSystem::Current()->Pointer().position, Vector2(540, 960));
}

// A popup hidden at scale 0 (or turned edge-on) over the Play button must not take its taps.
TEST_F(EventSystemTest, AGraphicScaledToNothingHitsNothing) {
    // Each case leaves the popup no area on screen: a zero scale on one or more axes, or a quarter
    // turn about Y that shows its side.
    struct Case {
        const char* name;
        Vector3 scale;
        Quaternion rotation;
    } cases[] = {
        {"scale 0", {0, 0, 0}, Quaternion::Identity()},
        {"no width", {0, 1, 1}, Quaternion::Identity()},
        {"no height", {1, 0, 1}, Quaternion::Identity()},
        {"edge-on", {1, 1, 1}, Quaternion::Euler(0, 90, 0)},
    };
    for (const Case& c : cases) {
        Image& play = Box("Play", CanvasRect(), {0, 0}, {300, 120});
        auto& clicks = play.gameObject().AddComponent<Recorder>();
        // Made after Play, so it lies in front, and at 1000 x 1800 it would take the tap if it
        // still had an area.
        Image& popup = Box("Popup", CanvasRect(), {0, 0}, {1000, 1800});
        popup.transform().SetLocalScale(c.scale);
        popup.transform().SetLocalRotation(c.rotation);
        Frames();
        Tap({540, 960});
        EXPECT_EQ(clicks.events, (std::vector<std::string>{"enter", "down", "up", "click"})) << c.name;
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(popup.Rect(), {540, 960})) << c.name;
        Vector2 local;
        EXPECT_FALSE(
            RectTransformUtility::ScreenPointToLocalPointInRectangle(popup.Rect(), {540, 960}, local))
            << c.name;
        Object::DestroyImmediate(&play.gameObject());
        Object::DestroyImmediate(&popup.gameObject());
    }
}

// Graphics moved out of their canvas, and canvases nested after being laid out as roots: what a
// canvas lists is its own, and the sanitizer build sees no write into a destroyed object.
TEST_F(EventSystemTest, GraphicsFollowTheCanvasTheyAreIn) {
    Image& image = Box("Loose", CanvasRect(), {0, 0}, {200, 200});
    Frames();
    ASSERT_EQ(image.OwningCanvas(), canvas);
    image.transform().SetParent(nullptr);
    Frames();
    EXPECT_EQ(image.OwningCanvas(), nullptr) << "out of the canvas";
    EXPECT_EQ(image.Rect().OwningCanvas(), nullptr);
    auto& other = GameObject::Create("Other");
    other.AddComponent<RectTransform>();
    Object::DestroyImmediate(&other.AddComponent<Canvas>().gameObject());
    Object::DestroyImmediate(&canvas->gameObject()); // the canvas goes first
    // The image's former canvas is gone by now, so disabling the image must not try to take it off
    // that canvas's list.
    image.SetEnabled(false);
    Object::DestroyImmediate(&image.gameObject());

    // A canvas laid out as a root, then put inside another one.
    auto& outerObject = GameObject::Create("Outer");
    outerObject.AddComponent<RectTransform>();
    Canvas& outer = outerObject.AddComponent<Canvas>();
    auto& innerObject = GameObject::Create("Inner");
    RectTransform& innerRect = innerObject.AddComponent<RectTransform>();
    Canvas& inner = innerObject.AddComponent<Canvas>();
    Image& button = Box("Button", innerRect, {0, 0}, {200, 200});
    // This frame lets the inner canvas list the button as its own, which gives the move below an
    // entry that has to be dropped.
    Frames();
    ASSERT_EQ(inner.Graphics().size(), 1u);
    innerObject.transform().SetParent(&outerObject.transform(), false);
    Frames();
    EXPECT_TRUE(inner.Graphics().empty()) << "a nested canvas draws through its root";
    EXPECT_EQ(button.OwningCanvas(), &outer);
    EXPECT_EQ(EventSystem::Raycast({540, 960}), &button);
    // With the button destroyed and its canvas inactive, the raycast must find nothing rather than
    // a leftover entry.
    Object::DestroyImmediate(&button.gameObject());
    innerObject.SetActive(false);
    Frames();
    EXPECT_EQ(EventSystem::Raycast({540, 960}), nullptr);
}

TEST_F(EventSystemTest, WorldSpaceButtonIsHitThroughTheCamera) {
    auto& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    // A 2 x 1 metre sign (200 x 100 units at 1 cm each) floating at the origin, turned 30 degrees.
    auto& sign = GameObject::Create("Sign");
    sign.AddComponent<RectTransform>().SetSizeDelta({200, 100});
    auto& world = sign.AddComponent<Canvas>();
    world.SetRenderMode(RenderMode::WorldSpace);
    world.SetWorldCamera(&camera);
    sign.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    sign.transform().SetRotation(Quaternion::Euler(0, 30, 0));
    // At offset 50 with width 100, the button fills the right half of the sign, local x 0 to 100.
    Image& image = Box("Button", world.Rect(), {50, 0}, {100, 100});
    auto& button = image.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.OnClick().listeners.Add([&] { ++clicks; });
    Frames();

    // Projecting through the camera finds the tap position on the turned sign without working out
    // the perspective by hand.
    Vector3 onButton = camera.WorldToScreenPoint(image.transform().Position());
    Tap({onButton.x, onButton.y});
    EXPECT_EQ(clicks, 1);
    // Local x -150 is 50 units, or half a metre, beyond the sign's left edge at -100, in the same
    // plane.
    Vector3 offSign = camera.WorldToScreenPoint(sign.transform().TransformPoint({-150, 0, 0}));
    Tap({offSign.x, offSign.y});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

class ScrollViewTest : public EventSystemTest {
protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Button*> rows;
    // The row listeners index this by row number, so its size has to match the 20 rows made in the
    // constructor.
    std::vector<int> clicks = std::vector<int>(20, 0);

    ScrollViewTest() {
        // A 800 x 1000 viewport over a column of 20 rows of 150 (3000 tall), pinned at the top.
        RectTransform& view = Element("Scroll", CanvasRect(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {800, 1000});
        view.gameObject().AddComponent<Image>().SetColor({0, 0, 0, 0.5f});
        view.gameObject().AddComponent<RectMask2D>();
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        // Anchors and pivot sit on the top edge, so an anchored y of 0 shows the top, and y grows
        // as the view scrolls down, to 3000 - 1000 = 2000 at the bottom.
        content = &Element("Content", view, {0, 1}, {1, 1}, {0, 0}, {0, 3000}, {0.5f, 1});
        auto& column = content->gameObject().AddComponent<VerticalLayoutGroup>();
        column.SetChildControlWidth(true);
        column.SetChildForceExpandHeight(false);
        for (int i = 0; i < 20; ++i) {
            RectTransform& row = Element("Row " + std::to_string(i), *content, {}, {}, {}, {0, 150});
            row.gameObject().AddComponent<Image>();
            auto& button = row.gameObject().AddComponent<Button>();
            button.OnClick().listeners.Add([this, i] { ++clicks[i]; });
            rows.push_back(&button);
        }
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        // The layout places the rows during a frame, and the tests read row positions right away.
        Frames();
    }
};

TEST_F(ScrollViewTest, TapClicksTheRowUnderTheFinger) {
    Tap(ScreenCentre(rows[2]->GetComponent<Image>()->Rect()));
    EXPECT_EQ(clicks[2], 1);
    // The viewport spans y 460 to 1460. This point is 1460 - 360 = 1100 below its top, inside row
    // 7, which covers 1050 to 1200.
    Tap({540, 360}); // below the viewport: row 7 lies there but is clipped away
    EXPECT_EQ(clicks[7], 0);
}

TEST_F(ScrollViewTest, DragMovesTheContentWithTheFingerThenGlides) {
    std::vector<PointerSample> drag = InputState::Drag({540, 700}, {540, 1300}, 10);
    // The release is held back so that the position can be read while the finger is still down;
    // once it lifts, inertia moves the content.
    PointerSample release = drag.back();
    drag.pop_back();
    Play(drag);
    EXPECT_NEAR(content->AnchoredPosition().y, 600, 0.5f) << "the content stays under the finger";
    Play({release});
    // The finger presses row 5 and, as the content follows it, lifts over row 5 too. There is
    // still no click because the scroll view, not the row, took the drag.
    for (int c : clicks)
        EXPECT_EQ(c, 0) << "a drag that started on a row does not click it";
    // Released while moving: inertia carries on, slowing down, on real time.
    float speed = scroll->Velocity().y;
    EXPECT_GT(speed, 100.0f);
    float before = content->AnchoredPosition().y;
    Frames(10);
    EXPECT_GT(content->AnchoredPosition().y, before);
    EXPECT_LT(scroll->Velocity().y, speed);
    Frames(600);
    EXPECT_EQ(scroll->Velocity(), Vector2()) << "comes to rest";
    EXPECT_LE(content->AnchoredPosition().y, 2000.0f + 0.5f) << "never past the bottom";
}

// A finger lifted and put down again within one frame ends the first drag: the view springs back
// and glides as after any release.
TEST_F(ScrollViewTest, ALiftAndAPressInOneFrameEndTheDrag) {
    std::vector<PointerSample> pull = InputState::Drag({540, 1100}, {540, 700}, 8);
    pull.pop_back(); // still held
    Play(pull);
    ASSERT_TRUE(scroll->Dragging());
    // The second press has not moved, so no new drag may be running. If Dragging() stayed true,
    // the first drag would not have ended and the content would not be free to spring back.
    LiftAndPressAgain({540, 700});
    EXPECT_FALSE(scroll->Dragging());
    Play({{{540, 700}, false}});
    Frames(120);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f) << "the elastic edge works after the second press";
}

TEST_F(ScrollViewTest, PositionsAndSpeedsThatAreNotNumbersAreRefused) {
    // Starts midway, away from both edges, so that a change in either direction would show and no
    // spring-back moves the content.
    scroll->SetNormalizedPosition({0, 0.5f});
    Vector2 at = content->AnchoredPosition();
    LogCapture log;
    // Infinity gets its own pass because a check for NaN alone would let it through.
    for (float bad : {std::nanf(""), INFINITY}) {
        scroll->SetVelocity({0, bad});
        scroll->SetContentPosition({0, bad});
        scroll->SetNormalizedPosition({0, bad});
        scroll->SetElasticity(bad);
        scroll->SetDecelerationRate(bad);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ScrollRect values must be finite numbers."));
    // Elasticity and deceleration are not read back here; running ten frames lets a bad value show
    // up in the position or the velocity.
    Frames(10);
    EXPECT_EQ(content->AnchoredPosition(), at);
    EXPECT_EQ(scroll->Velocity(), Vector2());
}

TEST_F(ScrollViewTest, PulledPastTheTopSpringsBack) {
    // The finger moves down 400 while the content is already at its top, so the anchored y goes
    // below 0, but by less than 400.
    Play(InputState::Drag({540, 1100}, {540, 700}, 8));
    float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -400.0f) << "the elastic edge gives less than the finger moved";
    Frames(120);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1.0f, 1e-3f) << "1 is the top";
}

} // namespace
} // namespace uitest
