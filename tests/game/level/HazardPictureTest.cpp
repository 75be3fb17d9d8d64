// Pictures of a barrel chain mid-blast and of a wall breaking, rendered offscreen; with
// QUORVEL_WRITE_SCREENSHOTS set they are written to docs/screenshots.
#include "tests/game/level/LevelFixture.h"

#include "tests/support/RenderFixture.h"

#include "engine/render/Material.h"
#include "game/level/ExplosiveBarrel.h"
#include "game/level/ShatteredObject.h"

#include <cstdlib>

using namespace Game::Characters;
using namespace Game::Scripts::Runtime::Level;

namespace {

struct HazardPictureTest : leveltest::LevelFixture {
    // Stage passes this on by address, so it is a member that stays alive through the test body.
    engine::Material ground{engine::Color(0.55f, 0.58f, 0.55f, 1.0f)};

    void Stage() { rendertest::SlabAndSun(Ground(), &ground, 60); }
    // The picture goes to the test output on each call. The copy in the source tree depends on the
    // variable being present, not on its value.
    static void Keep(const engine::Image& picture, const std::string& name) {
        picture.WritePng(rendertest::OutputPath("quorvel-" + name));
        if (std::getenv("QUORVEL_WRITE_SCREENSHOTS"))
            picture.WritePng(std::string(QUORVEL_SOURCE_DIR) + "/docs/screenshots/" + name);
    }
    // Channels are widened to int before adding. With 8-bit channels the sum runs from 0 for black
    // to 765 for white.
    static int Brightness(engine::Color32 c) { return int(c.r) + int(c.g) + int(c.b); }
};

TEST_F(HazardPictureTest, ABarrelChainMidBlast) {
    // The macro supplies the window that the renderer is given below.
    QUORVEL_REQUIRE_GL(window, 640, 400);
    Stage();
    engine::Camera& camera = rendertest::MakeCamera({0.6f, 2.2f, -6.5f}, {14, 0, 0});
    std::vector<ExplosiveBarrel*> barrels;
    for (float x : {-2.0f, -0.5f, 1.0f})
        barrels.push_back(Place("level/hazards/ExplosiveBarrel", {x, 0, 0}).GetComponent<ExplosiveBarrel>());
    Spawn("characters/prefabs/Enemy", {2.6f, 0, 0});
    Run(0.5f);
    engine::SceneRenderer renderer(engine, *window, false);
    barrels[0]->Explode();
    Run(0.15f); // the first has blown, the second is going, the third still stands
    // Blasts come 0.1 s after a barrel is set off. The first blows at 0.1 s and sets off the
    // second, which would blow at 0.2 s, so at 0.15 s the third is still untouched.
    EXPECT_FALSE(barrels[1]->gameObject().ActiveSelf());
    EXPECT_TRUE(barrels[2]->gameObject().ActiveSelf());
    engine::Image picture = renderer.Capture();
    Keep(picture, "barrel-chain.png");
    // The sample point is raised to the barrel's middle and moved towards the camera, so it falls
    // on the near side of the barrel and not on its axis.
    const engine::Color32 standing =
        rendertest::At(picture, camera.WorldToScreenPoint(barrels[2]->transform().Position() +
                                                          engine::Vector3(0, 0.45f, -0.3f)));
    // Red must beat blue by more than 40, which a grey or bluish background pixel would not do.
    EXPECT_GT(standing.r, standing.b + 40) << "the last barrel stands, red";
    // The first barrel is switched off by now, but its transform still tells where the blast took
    // place.
    const engine::Color32 blast = rendertest::At(
        picture, camera.WorldToScreenPoint(barrels[0]->transform().Position() + engine::Vector3(0, 0.5f, 0)));
    EXPECT_GT(Brightness(blast), 400) << "the first blast's flame";
}

TEST_F(HazardPictureTest, AWallBreakingIntoShards) {
    QUORVEL_REQUIRE_GL(window, 640, 400);
    Stage();
    engine::Camera& camera = rendertest::MakeCamera({3.5f, 2.4f, -6.0f}, {12, -28, 0});
    engine::GameObject& wall = Place("level/hazards/ShatteringWall", {0, 0, 0});
    Run(0.1f);
    engine::Transform* shards = wall.transform().Find("Shards");
    // Resting places are noted before the hit, in child order, so that the same index finds the
    // same shard afterwards.
    std::vector<engine::Vector3> stood;
    for (size_t i = 0; i < shards->ChildCount(); ++i)
        stood.push_back(shards->GetChild(i).Position());
    engine::SceneRenderer renderer(engine, *window, false);
    auto& box = engine::GameObject::Create("Crate");
    box.transform().SetPosition({0.3f, 1.0f, -1.5f});
    box.AddComponent<engine::BoxCollider>().SetSize({0.6f, 0.6f, 0.6f});
    box.AddComponent<engine::MeshFilter>(engine::PrimitiveType::Cube);
    engine::Material crate{engine::Color(0.7f, 0.45f, 0.2f, 1.0f)};
    box.AddComponent<engine::MeshRenderer>(&crate);
    box.transform().SetLocalScale({0.6f, 0.6f, 0.6f});
    auto& body = box.AddComponent<engine::Rigidbody>();
    // At 10 units a second the crate covers the 1.5 units to the wall in at most 0.15 s, which
    // leaves about 0.2 s of the run for shards to fly.
    body.SetVelocity({0, 0, 10});
    Run(0.35f);
    // Stops here if the wall still stands, since the picture and the shard count would mean
    // nothing.
    ASSERT_TRUE(wall.GetComponent<ShatteredObject>()->Shattered());
    engine::Image picture = renderer.Capture();
    Keep(picture, "shattering-wall.png");
    int flung = 0;
    // A shard counts as flung once it is more than 0.3 units from where it stood, so small shifts
    // are ignored. At least nine must qualify.
    for (size_t i = 0; i < shards->ChildCount(); ++i)
        flung += (shards->GetChild(i).Position() - stood[i]).Magnitude() > 0.3f;
    EXPECT_GT(flung, 8) << "shards flung away from the hit";
    (void)camera;
}

} // namespace
