// A picture of the shipped characters standing in a lit scene: each held up by its hips and
// following its pose through the joints (the hero Idle, the enemy Combat, the hostage
// HostageSave), rendered offscreen and written as a PNG.
#include "RigFixture.h"

#include "tests/support/RenderFixture.h"

#include "engine/render/Material.h"

#include <cstdio>

using namespace engine;
using rigtest::Character;

namespace {

struct PictureTest : rigtest::RigFixture {};

TEST_F(PictureTest, TheHeroStandsInTheScene) {
    QUORVEL_REQUIRE_GL(window, 480, 640);
    Material ground{Color(0.55f, 0.58f, 0.55f, 1.0f)};
    rendertest::SlabAndSun(Ground(), &ground, 40);
    Camera& camera = rendertest::MakeCamera({0, 1.25f, 3.6f}, {8, 180, 0});

    struct Placed {
        const char* prefab;
        float x;
        const char* state;
    } placed[] = {{"characters/hero/Hero", 0, "Idle"},
                  {"characters/enemy/Enemy", -1.2f, "Combat"},
                  {"characters/hostage/Hostage", 1.2f, "HostageSave"}};
    Character hero{};
    for (const Placed& p : placed) {
        Character c = Spawn(p.prefab, {p.x, 0, 0});
        ASSERT_TRUE(c.animated && c.physical) << p.prefab;
        IgnoreSelfCollisions(c);
        Follow(c);
        c.animated->Play(p.state);
        c.physical->GetBoneTransform(HumanBodyBones::Hips)
            ->gameObject()
            .GetComponent<Rigidbody>()
            ->SetIsKinematic(true);
        if (p.x == 0) hero = c;
    }
    for (int i = 0; i < 150; ++i)
        engine.Frame(0.01f);

    SceneRenderer renderer(engine, *window, false);
    Image picture = renderer.Capture();
    std::string path = rendertest::OutputPath("quorvel-hero-standing.png");
    picture.WritePng(path);
    std::printf("picture: %s\n", path.c_str());

    // The head shows the skin colour, the chest the hero's shirt, and the feet stand on the floor.
    auto colourAt = [&](HumanBodyBones bone, Vector3 offset) {
        Vector3 at = hero.physical->GetBoneTransform(bone)->Position() + offset;
        return rendertest::At(picture, camera.WorldToScreenPoint(at));
    };
    Color32 head = colourAt(HumanBodyBones::Head, {0, 0.11f, 0.05f});
    Color32 chest = colourAt(HumanBodyBones::Chest, {0, 0, 0.1f});
    EXPECT_GT(head.r, head.b + 40) << "skin: " << int(head.r) << "," << int(head.g) << "," << int(head.b);
    EXPECT_GT(chest.b, chest.r + 60) << "shirt: " << int(chest.r) << "," << int(chest.g) << ","
                                     << int(chest.b);
    for (HumanBodyBones foot : {HumanBodyBones::LeftFoot, HumanBodyBones::RightFoot})
        EXPECT_NEAR(hero.physical->GetBoneTransform(foot)->Position().y, 0.08f, 0.05f) << HumanBoneName(foot);
}

} // namespace
