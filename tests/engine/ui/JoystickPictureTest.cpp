// The shipped joystick prefab, loaded through the content loader, dragged with the mouse through
// the window's event loop and drawn into an offscreen window; the picture is written next to the
// other test pictures.
#include "UiContent.h"
#include "tests/support/UiFixture.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowedRunner.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiRenderer.h"
#include "tests/support/RenderFixture.h"

#include <SDL.h>

#include <filesystem>
#include <memory>

namespace uitest {
namespace {

Color32 At(const engine::Image& picture, Vector2 screen) {
    return rendertest::At(picture, Vector3(screen.x, screen.y, 0));
}

Vector2 Centre(const RectTransform& rect) {
    Vector3 c[4];
    rect.GetWorldCorners(c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

TEST(JoystickPictureTest, HeldStickDrawsItsBaseAndKnobInAWindow) {
    Engine engine;
    QUORVEL_REQUIRE_GL(window, 540, 960);
    UiContent content;
    AssetDatabase db(content.Dir());
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.AddComponent<Camera>().SetBackgroundColor(Color(0.1f, 0.12f, 0.2f, 1));
    auto& root = GameObject::Create("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    const Prefab* prefab = db.FindPrefab("ui/Joystick");
    ASSERT_NE(prefab, nullptr);
    GameObject& joystick = prefab->Instantiate(&root.transform());
    Joystick* stick = joystick.GetComponent<Joystick>();
    ASSERT_NE(stick, nullptr);
    RectTransform* knob = stick->Handle();
    ASSERT_NE(knob, nullptr);

    SceneRenderer renderer(engine, *window, false);
    UiRenderer ui(renderer);
    // A floating stick dragged with the mouse, as on the desktop: press at the lower left, then
    // drag up and to the right past the rim. SDL counts y from the top.
    const Vector2 press{170, 200};
    WindowedRunner runner(engine, *window);
    auto mouse = [&](Uint32 type, Vector2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = int(at.x), e.motion.y = 960 - int(at.y);
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(at.x), e.button.y = 960 - int(at.y);
        }
        SDL_PushEvent(&e);
        runner.Step(FRAME);
    };
    mouse(SDL_MOUSEMOTION, press);
    mouse(SDL_MOUSEBUTTONDOWN, press);
    mouse(SDL_MOUSEMOTION, press + Vector2(40, 40));
    mouse(SDL_MOUSEMOTION, press + Vector2(200, 200));
    ASSERT_TRUE(stick->Held());
    EXPECT_NEAR(stick->Direction().Magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(stick->Direction().x, stick->Direction().y, 1e-4f);

    engine::Image picture = renderer.Capture();
    std::string path = (std::filesystem::temp_directory_path() / "quorvel-joystick.png").string();
    picture.WritePng(path);
    RecordProperty("screenshot", path);

    // The base sits where the finger went down; the knob is pushed to its rim up and to the right.
    Vector2 base = Centre(*stick->Background());
    EXPECT_NEAR(base.x, press.x, 1.0f);
    EXPECT_NEAR(base.y, press.y, 1.0f);
    Vector2 knobAt = Centre(*knob);
    EXPECT_NEAR((knobAt - base).Magnitude(), 90.0f, 1.0f) << "the base's radius at half scale";
    Color32 knobPixel = At(picture, knobAt);
    EXPECT_GT(knobPixel.r, 200);
    EXPECT_LT(knobPixel.b, 120) << "the knob's yellow";
    Color32 baseOnly = At(picture, base + Vector2(-40, -40));
    EXPECT_GT(baseOnly.b, knobPixel.b) << "the faint base shows where the knob is not";
    Color32 away = At(picture, {500, 900});
    EXPECT_LT(away.r, 60) << "the drag area itself is invisible";
}

} // namespace
} // namespace uitest
