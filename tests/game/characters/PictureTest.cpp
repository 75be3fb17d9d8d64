// Pictures of the hero as an active ragdoll: standing in "Idle" on its own feet under its health
// bar, and mid-fall after a shove with its balance off. Rendered offscreen and written as PNGs.
#include "CharacterFixture.h"

#include "tests/engine/render/RenderFixture.h"

#include "engine/render/Material.h"
#include "engine/ui/UiRenderer.h"

#include <cstdio>

using namespace Game::Characters;
using engine::HumanBodyBones;

namespace {

struct PictureTest : chartest::CharacterFixture {};

TEST_F(PictureTest, TheHeroStandingAndMidFall) {
    QUORVEL_REQUIRE_GL(window, 480, 640);
    engine::Material ground{engine::Color(0.55f, 0.58f, 0.55f, 1.0f)};
    auto& floor = Ground();
    auto& slab = engine::GameObject::Create("Slab");
    slab.transform().SetParent(&floor.transform(), false);
    slab.transform().SetLocalScale({60, 1, 60});
    slab.AddComponent<engine::MeshFilter>(engine::PrimitiveType::Cube);
    slab.AddComponent<engine::MeshRenderer>(&ground);
    auto& sun = engine::GameObject::Create("Sun");
    sun.transform().SetEulerAngles({40, 200, 0});
    sun.AddComponent<engine::Light>();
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

} // namespace
