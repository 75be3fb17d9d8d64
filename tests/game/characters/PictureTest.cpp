// Pictures of the hero as an active ragdoll: standing in "Idle" on its own feet under its health
// bar, and mid-fall after a shove with its balance off; an enemy torn apart in slow motion; the
// hero in three skins. Rendered offscreen and written as PNGs.
#include "CharacterFixture.h"

#include "tests/support/RenderFixture.h"

#include "engine/render/Material.h"
#include "engine/ui/UiRenderer.h"
#include "game/characters/Cape.h"
#include "game/characters/CharacterSkinner.h"
#include "game/characters/SlowMotion.h"
#include "game/economy/items/Skin.h"

#include <cstdio>

using namespace Game::Characters;
using engine::HumanBodyBones;

namespace {

struct PictureTest : chartest::CharacterFixture {
    // A grey floor and a sun; the camera is the test's own.
    void Stage() { rendertest::SlabAndSun(Ground(), &ground, 60); }
    engine::Material ground{engine::Color(0.55f, 0.58f, 0.55f, 1.0f)};
};

TEST_F(PictureTest, TheHeroStandingAndMidFall) {
    QUORVEL_REQUIRE_GL(window, 480, 640);
    Stage();
    engine::Camera& camera = rendertest::MakeCamera({1.4f, 1.3f, 3.2f}, {10, 204, 0});
    Character& hero = Spawn("characters/prefabs/Hero", {0, 0.2f, 0});
    Run(2.0f);
    engine::SceneRenderer renderer(engine, *window, false);
    engine::ui::UiRenderer ui(renderer);

    auto headAt = [&](const engine::Image& picture) {
        engine::Vector3 at =
            Body(hero).GetBone(HumanBodyBones::Head)->Position() + engine::Vector3(0, 0.11f, 0);
        return rendertest::At(picture, camera.WorldToScreenPoint(at));
    };
    engine::Image standing = renderer.Capture();
    standing.WritePng(rendertest::OutputPath("quorvel-active-ragdoll-standing.png"));
    const float standingHead = Body(hero).GetBone(HumanBodyBones::Head)->Position().y;
    engine::Color32 head = headAt(standing);
    EXPECT_GT(head.r, head.b + 40) << "the head shows the skin colour";
    EXPECT_GT(standingHead, 1.5f);
    engine::Vector3 bar = hero.transform().Find("Healthbar")->Position();
    engine::Color32 full = rendertest::At(standing, camera.WorldToScreenPoint(bar));
    EXPECT_GT(full.g, full.r + 60) << "the full health bar over the head";

    Body(hero).SetUseBalance(false);
    Body(hero)
        .GetBone(HumanBodyBones::Spine)
        ->gameObject()
        .GetComponent<engine::Rigidbody>()
        ->AddForce({-60, 0, 0}, engine::ForceMode::Impulse);
    // Caught on the way down: the head halfway to the floor.
    for (int i = 0; i < 200 && Body(hero).GetBone(HumanBodyBones::Head)->Position().y > 0.9f; ++i)
        engine.Frame(STEP);
    engine::Image falling = renderer.Capture();
    falling.WritePng(rendertest::OutputPath("quorvel-active-ragdoll-falling.png"));
    const float fallingHead = Body(hero).GetBone(HumanBodyBones::Head)->Position().y;
    std::printf("head at %.2f m standing, %.2f m mid-fall; pictures in %s\n", standingHead, fallingHead,
                rendertest::OutputPath("").c_str());
    EXPECT_LT(fallingHead, 0.9f) << "it falls";
    EXPECT_GT(Body(hero).PhysicsHips()->Velocity().Magnitude(), 0.5f) << "still on the way down";
    head = headAt(falling);
    EXPECT_GT(head.r, head.b + 40) << "the falling head is in the picture";
}

// An enemy losing its arm and then its head to two hits, caught in the slow motion they began.
TEST_F(PictureTest, ADismemberedEnemyInSlowMotion) {
    QUORVEL_REQUIRE_GL(window, 640, 480);
    Stage();
    engine::Camera& camera = rendertest::MakeCamera({1.2f, 1.6f, 6.5f}, {8, 195, 0});
    Character& enemy = Spawn("characters/prefabs/Enemy", {0, 0, 0});
    Run(1.0f);
    auto hit = [&](HumanBodyBones at) {
        Damage d;
        d.value = 10;
        d.point = Body(enemy).GetBone(at)->Position() + engine::Vector3(0.05f, 0, 0.05f);
        d.detachBodyparts = true;
        DamageResult r;
        EXPECT_TRUE(Damagable(enemy).TakeDamage(d, r));
        SlowMotion::Begin(engine::AnimationCurve::Linear(0, 0.15f, 1, 1), 3.0f);
        engine.Frame(0); // the end of the frame the hit landed in takes the torn joint away
        return r;
    };
    engine::Transform* arm = hit(HumanBodyBones::RightLowerArm).detachedBodypart.Get();
    Run(0.8f); // past the invincibility window, in slowed time
    DamageResult headShot = hit(HumanBodyBones::Head);
    Run(1.0f);
    engine::SceneRenderer renderer(engine, *window, false);
    engine::Image picture = renderer.Capture();
    picture.WritePng(rendertest::OutputPath("quorvel-dismembered-slow-motion.png"));
    std::printf(
        "time scale %.2f; head %.2f m from the neck, arm %.2f m from the hips; picture in %s\n",
        engine::Time::TimeScale(),
        (headShot.detachedBodypart->Position() - Body(enemy).GetBone(HumanBodyBones::Neck)->Position())
            .Magnitude(),
        (arm->Position() - Body(enemy).PhysicsHips()->transform().Position()).Magnitude(),
        rendertest::OutputPath("").c_str());
    EXPECT_TRUE(headShot.isHeadShot && Damagable(enemy).Dead());
    EXPECT_LT(engine::Time::TimeScale(), 0.5f) << "still slowed";
    engine::Renderer* headShape =
        headShot.detachedBodypart->gameObject().GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(headShape, nullptr);
    engine::Color32 head = rendertest::At(picture, camera.WorldToScreenPoint(headShape->GetBounds().center));
    EXPECT_LT(std::abs(int(head.r) - int(head.b)), 30) << "the torn head, painted dead, is in the picture";
}

// Three heroes side by side in three skins: a crown and red cape, a wizard's hat and dark cape,
// horns. Seen from behind and to the side, so the capes show.
TEST_F(PictureTest, TheHeroInThreeSkins) {
    QUORVEL_REQUIRE_GL(window, 720, 480);
    Stage();
    engine::Camera& camera = rendertest::MakeCamera({2.2f, 1.7f, -3.6f}, {12, -25, 0});
    const char* skins[] = {"items/skins/King", "items/skins/Wizard", "items/skins/Viking"};
    std::vector<Character*> heroes;
    for (int i = 0; i < 3; ++i) {
        heroes.push_back(&Spawn("characters/prefabs/Hero", {-1.2f + 1.2f * float(i), 0, 0}));
        engine.Frame(STEP);
        heroes.back()->GetModule<CharacterSkinner>().ApplySkin(
            Asset<Game::Scripts::Runtime::Items::Skin>(skins[i]));
    }
    Run(2.0f);
    engine::SceneRenderer renderer(engine, *window, false);
    engine::Image picture = renderer.Capture();
    picture.WritePng(rendertest::OutputPath("quorvel-hero-three-skins.png"));
    std::printf("picture in %s\n", rendertest::OutputPath("").c_str());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(skins[i]);
        EXPECT_GT(Body(*heroes[i]).PhysicsHips()->transform().Position().y, 0.8f) << "standing in its skin";
        EXPECT_EQ(heroes[i]->GetModule<CharacterSkinner>().State().decorations.size(), i < 2 ? 2u : 1u);
    }
    // The capes hang between the camera and the backs: the red one shows at the first hero's back.
    const Cape* worn = nullptr;
    for (const auto& decoration : heroes[0]->GetModule<CharacterSkinner>().State().decorations)
        if (auto* cape = dynamic_cast<const Cape*>(decoration.Get())) worn = cape;
    ASSERT_NE(worn, nullptr);
    engine::Vector3 middle;
    for (const engine::Vector3& p : worn->MeshCloth()->Particles())
        middle += p / float(worn->MeshCloth()->Particles().size());
    engine::Color32 cape = rendertest::At(picture, camera.WorldToScreenPoint(middle));
    EXPECT_TRUE(cape.r > 40 && cape.r > 3 * cape.g && cape.r > 3 * cape.b) << "the red cape";
}

} // namespace
