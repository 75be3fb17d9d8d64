// Screen-edge pointers over real characters and a real camera: what counts as in view, one
// marker per character out of view stuck to the nearest edge, gone with its death, and a
// renderer switched off and on again that lists each character once.
#include "tests/game/level/LevelFixture.h"

#include "engine/render/Camera.h"
#include "game/level/WaypointsRenderer.h"

using namespace Game::Characters;
using namespace Game::Scripts::Runtime::Level;

namespace {

struct WaypointsTest : leveltest::LevelFixture {
    engine::Camera* camera = nullptr;

    WaypointsTest() {
        Ground();
        auto& go = engine::GameObject::Create("Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition({0, 1, -10});
        camera = &go.AddComponent<engine::Camera>();
    }

    // A character that carries a pointer module on a child, as the levels give them.
    Character& Marked(const char* prefab, const engine::Vector3& at) {
        Character& c = Spawn(prefab, at);
        auto& child = engine::GameObject::Create("Waypoint");
        child.transform().SetParent(&c.transform(), false);
        child.AddComponent<WaypointModule>();
        return c;
    }
    static WaypointModule& Module(Character& c) { return c.GetModule<WaypointModule>(); }
};

TEST_F(WaypointsTest, InViewMeansInsideTheMarginsAndInFrontOfTheCamera) {
    Character& foe = Marked("characters/prefabs/Enemy", {0, 0, 0});
    engine.Frame(STEP);
    const WaypointModule& module = Module(foe);
    struct Case {
        engine::Vector3 viewport;
        bool inView;
    } cases[] = {
        {{0.5f, 0.5f, 5}, true},  {{0.11f, 0.5f, 5}, true},  {{0.1f, 0.5f, 5}, false},
        {{0.9f, 0.5f, 5}, false}, {{0.5f, 0.1f, 5}, false},  {{0.5f, 0.89f, 5}, true},
        {{0.5f, 0.9f, 5}, false}, {{0.5f, 0.5f, -5}, false},
    };
    for (const Case& c : cases) {
        const engine::Vector3 world = camera->ViewportToWorldPoint(c.viewport);
        EXPECT_EQ(module.ObjectInFieldOfView(world), c.inView)
            << c.viewport.x << ", " << c.viewport.y << ", " << c.viewport.z;
    }
}

TEST_F(WaypointsTest, AnOffScreenEnemyIsPointedAtFromTheEdgeUntilItDies) {
    engine::GameObject& canvas = Place("level/Waypoints", {});
    auto& renderer = *canvas.GetComponent<WaypointsRenderer>();
    Character& far = Marked("characters/prefabs/Enemy", {40, 0, 0});
    Character& near = Marked("characters/prefabs/Enemy", {0, 0, 0});
    Run(0.05f);
    // The one in view lost the marker every character starts with.
    EXPECT_EQ(renderer.ActiveCount(), 1u);
    Waypoint* marker = renderer.MarkerOf(Module(far));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(renderer.MarkerOf(Module(near)), nullptr);
    engine::ui::Canvas::UpdateAllLayouts();
    const float halfWidth = canvas.GetComponent<engine::ui::Canvas>()->Rect().GetRect().width / 2;
    EXPECT_FLOAT_EQ(marker->Rect()->AnchoredPosition().x, halfWidth); // on the right edge
    // Its left side, the tip, points right at the target.
    const engine::Vector3 tip = marker->transform().LocalRotation() * engine::Vector3(-1, 0, 0);
    EXPECT_NEAR(tip.x, 1.0f, 0.05f);

    Damagable(far).Die();
    EXPECT_EQ(renderer.ActiveCount(), 0u); // in the same frame
    EXPECT_FALSE(Module(far).Enabled());
    EXPECT_FALSE(marker->gameObject().ActiveSelf());
}

TEST_F(WaypointsTest, SwitchingTheRendererOffAndOnListsEachCharacterOnce) {
    engine::GameObject& canvas = Place("level/Waypoints", {});
    auto& renderer = *canvas.GetComponent<WaypointsRenderer>();
    Character& far = Marked("characters/prefabs/Hostage", {40, 0, 0});
    Run(0.05f);
    ASSERT_EQ(renderer.ActiveCount(), 1u);
    canvas.SetActive(false);
    EXPECT_EQ(renderer.ActiveCount(), 0u);
    canvas.SetActive(true);
    EXPECT_EQ(renderer.ActiveCount(), 1u);

    // The camera turns to it and away again: one marker, then none, then one.
    camera->transform().LookAt(Body(far).PhysicsHips()->transform().Position());
    Run(0.05f);
    EXPECT_EQ(renderer.ActiveCount(), 0u);
    camera->transform().SetRotation(engine::Quaternion::Identity());
    Run(0.05f);
    EXPECT_EQ(renderer.ActiveCount(), 1u);
    int shown = 0;
    for (auto* waypoint : canvas.GetComponentsInChildren<Waypoint>())
        shown += waypoint->gameObject().ActiveSelf();
    EXPECT_EQ(shown, 1);
}

} // namespace
