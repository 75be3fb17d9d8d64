// The launcher pushes the hero's weapons, never the body, through the real physics, driven by
// the scripted pointer on the shipped stick.
#include "WeaponsFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

using namespace Game::Characters;
using weapontest::WeaponsFixture;

namespace {

// The weapons' velocities right after the last physics step (a running swipe zeroes them again
// before its next push, so a frame's end would not show it).
struct LauncherTest : WeaponsFixture {
    explicit LauncherTest(const std::string& scene = weapontest::Scene(weapontest::DefaultController(),
                                                                       weapontest::Launcher("Joystik")))
        : WeaponsFixture(scene) {
        _token = engine.onPhysicsStep.Add([this](float) {
            _afterStep.clear();
            for (WeaponComponent* w : controller->GetWeapons())
                _afterStep.push_back(w->Rigidbody()->Velocity());
        });
    }
    ~LauncherTest() override { engine.onPhysicsStep.Remove(_token); }

    const std::vector<engine::Vector3>& Velocities() const { return _afterStep; }
    void Still() {
        for (WeaponComponent* w : controller->GetWeapons())
            w->Rigidbody()->SetVelocity({0, 0, 0});
        _afterStep.clear();
    }

private:
    std::vector<engine::Vector3> _afterStep;
    uint64_t _token = 0;
};

struct SwipeTest : LauncherTest {
    SwipeTest()
        : LauncherTest(weapontest::Scene(weapontest::DefaultController(),
                                         weapontest::Launcher("Swipes", 1000, 0.1f))) {}
};

struct UnarmedTest : LauncherTest {
    UnarmedTest()
        : LauncherTest(
              weapontest::Scene(weapontest::Controller(), weapontest::Launcher("Swipes", 5000, 0.3f))) {}
};

} // namespace

TEST(ForceStep, ScalesWithTheFixedStepAndTheTimeScale) {
    engine::Engine engine;
    struct Case {
        float step, scale, factor;
    } cases[] = {{0.01f, 1, 1}, {0.01f, 0.1f, 0.1f}, {0.02f, 1, 2}, {0.01f, 0, 0}};
    for (const Case& c : cases) {
        engine::Time::SetFixedDeltaTime(c.step);
        engine::Time::SetTimeScale(c.scale);
        EXPECT_NEAR(RagdollLauncher::ForceStepFactor(), c.factor, 1e-6f) << c.step << " x " << c.scale;
    }
    engine::Time::SetTimeScale(1);
    engine::Time::SetFixedDeltaTime(0.01f);
}

// A held stick pushes each weapon by the force each step (2 kg blades: 1000 N for 0.01 s is
// 5 m/s from rest); slow motion pushes a tenth as hard. Nothing goes along z.
TEST_F(LauncherTest, HeldStickPushesEveryWeaponEachStep) {
    ASSERT_EQ(controller->GetWeapons().size(), 2u);
    for (float scale : {1.0f, 0.1f}) {
        SCOPED_TRACE(scale);
        engine::Time::SetTimeScale(scale);
        Still();
        Hold(Low(200), Low(2000));
        Run(0.2f); // held: slow motion runs a physics step only every few frames
        ASSERT_NEAR(launcher->Input()->Direction().x, 1, 1e-4f);
        EXPECT_FALSE(Body(*hero).UseBalance()) << "balance is off while the pointer is down";
        ASSERT_EQ(Velocities().size(), 2u);
        for (const engine::Vector3& v : Velocities()) {
            EXPECT_NEAR(v.x, 5 * scale, 1e-3f);
            EXPECT_NEAR(v.z, 0, 1e-4f);
        }
        Play({{Low(2000), false}});
        EXPECT_TRUE(Body(*hero).UseBalance()) << "the stick's release restores balance";
        engine::Time::SetTimeScale(1);
        Run(0.5f);
    }
}

TEST_F(LauncherTest, NothingIsPushedOnceTheLevelIsCleared) {
    Game::Scripts::Runtime::Level::GameStateObserver::levelCleared = true;
    Hold(Low(200), Low(2000));
    for (const engine::Vector3& v : Velocities())
        EXPECT_LT(v.Magnitude(), 0.5f);
}

TEST_F(SwipeTest, ATapPushesNothingButBalanceReturnsAfterTheSwipe) {
    Play(engine::InputState::Tap(Low(300)));
    EXPECT_TRUE(launcher->Swiping());
    EXPECT_FALSE(Body(*hero).UseBalance());
    for (const engine::Vector3& v : Velocities()) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << "a zero-length swipe is no direction";
        EXPECT_LT(v.Magnitude(), 0.5f);
    }
    Run(0.15f);
    EXPECT_FALSE(launcher->Swiping());
    EXPECT_TRUE(Body(*hero).UseBalance());
}

TEST_F(SwipeTest, ASwipePushesAlongItAndANewReleaseTakesOverWithoutBalanceInBetween) {
    Play(engine::InputState::Drag(Low(100), Low(400), 2));
    for (const engine::Vector3& v : Velocities()) {
        EXPECT_GT(v.x, 3) << "pushed along the swipe, right";
        EXPECT_NEAR(v.z, 0, 1e-4f);
    }
    // Up again before the first swipe's time is over: the balance must stay off throughout.
    engine::InputState::QueuePointer(engine::InputState::Drag(Low(400), Low(100), 2));
    // (The old swipe's last push is still pending in the step after the release, so the new one
    // shows a step later.)
    for (int i = 0; i < 6; ++i) {
        engine.Frame(STEP);
        EXPECT_FALSE(Body(*hero).UseBalance()) << "frame " << i;
    }
    for (const engine::Vector3& v : Velocities())
        EXPECT_LT(v.x, -3) << "the second swipe, left";
    Run(0.06f);
    EXPECT_FALSE(Body(*hero).UseBalance()) << "the second swipe still runs";
    Run(0.1f);
    EXPECT_TRUE(Body(*hero).UseBalance());
}

// The body is only ever moved through the weapons: unarmed, a push reaches nothing.
TEST_F(UnarmedTest, WithNoWeaponAPushMovesNothing) {
    ASSERT_TRUE(controller->GetWeapons().empty());
    Run(1.0f);
    const engine::Vector3 before = Body(*hero).PhysicsHips()->Position();
    for (int i = 0; i < 20; ++i) {
        launcher->AddForce({5000, 5000, 0}, engine::ForceMode::VelocityChange);
        engine.Frame(STEP);
    }
    EXPECT_LT((Body(*hero).PhysicsHips()->Position() - before).Magnitude(), 0.05f);
}

namespace {
// Whether the UI canvas drew a graphic of the stick's base or knob at its last layout.
bool StickDrawn(RagdollLauncher& launcher) {
    auto* canvas = engine::GameObject::Find("UI")->GetComponent<engine::ui::Canvas>();
    const engine::Transform* base = &launcher.Input()->Background()->transform();
    for (const auto& g : canvas->Graphics())
        if (g && (&g->transform() == base || g->transform().IsChildOf(*base))) return true;
    return false;
}
} // namespace

// The ring is drawn only where the stick steers: never on a swipe level, before, during or after
// a swipe (which still pushes), and always on a stick level; switching the mode switches it.
TEST_F(SwipeTest, TheStickIsNotDrawnOnASwipeLevel) {
    EXPECT_FALSE(StickDrawn(*launcher));
    Hold(Low(100), Low(400));
    EXPECT_FALSE(StickDrawn(*launcher)) << "held";
    Play({{Low(400), false}});
    EXPECT_TRUE(launcher->Swiping());
    EXPECT_FALSE(StickDrawn(*launcher)) << "released";
    launcher->SetMode(ControlMode::Joystik);
    Run(0.05f);
    EXPECT_TRUE(StickDrawn(*launcher)) << "switched to the stick";
}

TEST_F(LauncherTest, TheStickIsDrawnWhereItSteers) {
    EXPECT_TRUE(StickDrawn(*launcher));
    Hold(Low(200), Low(2000));
    EXPECT_TRUE(StickDrawn(*launcher)) << "held";
    EXPECT_GT(launcher->Input()->Direction().x, 0.9f);
    Play({{Low(2000), false}});
    EXPECT_TRUE(StickDrawn(*launcher)) << "released";
    launcher->SetMode(ControlMode::Swipes);
    Run(0.05f);
    EXPECT_FALSE(StickDrawn(*launcher)) << "switched to swipes";
}
