// Saws, presses, barrels and shattering walls through the real physics: the barrel chain at its
// delays, a blast that outlives its barrel, the bounded blast buffer, the press's travel, and a
// wall that breaks once.
#include "tests/game/level/LevelFixture.h"

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/SphereCollider.h"
#include "foundation/particlepools/ParticlesPool.h"
#include "game/level/ExplosiveBarrel.h"
#include "game/level/Press.h"
#include "game/level/Saw.h"
#include "game/level/ShatteredObject.h"

#include <vector>

using namespace Game::Characters;
using namespace Game::Scripts::Runtime::Level;

namespace {

// A wall that breaks only when damaged, and whose shards stay for good.
const char* DAMAGE_WALL = R"({"root": {"prefab": "level/hazards/ShatteringWall",
  "overrides": {"ShatteredObject": {"_type": "Damage", "_lifetime": {"enabled": false, "value": 5}}}}})";

// A level holding one barrel by the enemy that stands outside it.
const char* BARREL_LEVEL =
    R"({"objects": [{"prefab": "level/hazards/ExplosiveBarrel", "position": [0, 0, 0]}]})";

struct HazardsTest : leveltest::LevelFixture {
    // Adds two test-only assets and a build list to the shipped content. LevelFiles starts from
    // these entries and does not overwrite them, so a path given here wins over a shipped file of
    // the same name.
    HazardsTest()
        : LevelFixture(
              {{"level/tests/DamageWall.prefab.json", DAMAGE_WALL},
               {"level/tests/BarrelLevel.scene.json", BARREL_LEVEL},
               {"build.json", R"({"scenes": ["level/tests/BarrelLevel.scene.json"], "preload": []})"}}) {
        Ground();
    }

    ExplosiveBarrel& Barrel(float x) {
        return *Place("level/hazards/ExplosiveBarrel", {x, 0, 0}).GetComponent<ExplosiveBarrel>();
    }
    float Now() const { return engine::Time::TimeSinceStart(); }
};

// Two moments are timed for each barrel: being set off, when its object goes inactive, and
// blasting, when it reports Dead.
TEST_F(HazardsTest, ThreeBarrelsInARowGoOffOneAfterAnotherAtTheirDelays) {
    std::vector<ExplosiveBarrel*> barrels = {&Barrel(0), &Barrel(1.5f), &Barrel(3)};
    Character& foe = Spawn("characters/prefabs/Enemy", {4.5f, 0, 0});
    engine.Frame(STEP);
    engine.Frame(STEP);
    const float start = Now();
    barrels[0]->Explode();
    // -1 marks a moment not seen yet, so just the first sighting is stored. A barrel that never
    // goes off keeps -1 and fails the checks below.
    std::vector<float> setOff(3, -1), blasted(3, -1);
    for (int frame = 0; frame < 60; ++frame) {
        // Sampling comes before the step, so the first barrel, switched off by Explode itself,
        // reads 0 and not one frame late.
        for (size_t i = 0; i < barrels.size(); ++i) {
            if (setOff[i] < 0 && !barrels[i]->gameObject().ActiveInHierarchy()) setOff[i] = Now() - start;
            if (blasted[i] < 0 && barrels[i]->Dead()) blasted[i] = Now() - start;
        }
        engine.Frame(STEP);
    }
    // Each blast sets the next barrel off as it happens, so the chain steps by the delay.
    for (size_t i = 0; i < 3; ++i) {
        // For barrel 2 this expects set off at 0.2 s and blast at 0.3 s. The tolerance allows for
        // times being seen at whole frames.
        EXPECT_NEAR(setOff[i], 0.1f * float(i), 0.015f) << "barrel " << i;
        EXPECT_NEAR(blasted[i], 0.1f * float(i + 1), 0.015f) << "barrel " << i;
    }
    // The last blast reached the enemy beyond the row: hurt to death and thrown.
    EXPECT_TRUE(Damagable(foe).Dead());
    // A spent barrel refuses a further hit.
    DamageResult result;
    // The pointer is still good because a spent barrel is switched off, not destroyed.
    EXPECT_FALSE(barrels[1]->TakeDamage(Damage::Max, result));
}

TEST_F(HazardsTest, ABlastPendingWhenItsLevelGoesNeverComes) {
    db.InstallSceneLoading();
    // Spawned before the additive load, so the enemy is not part of the scene that gets unloaded
    // and is still there to be checked.
    Character& foe = Spawn("characters/prefabs/Enemy", {1, 0, 0});
    engine::Scene level = engine::SceneManager::LoadScene("level/tests/BarrelLevel.scene.json",
                                                          engine::LoadSceneMode::Additive);
    engine.Frame(STEP);
    // Loading returns a scene and not its objects, so the barrel is looked up by type.
    auto barrels = engine::GameObject::FindObjectsOfType<ExplosiveBarrel>();
    ASSERT_EQ(barrels.size(), 1u);
    barrels[0]->Explode();
    // Requested right after Explode, while the 0.1 s delay is still running. The 0.3 s that follow
    // would be ample for the blast to arrive.
    engine::SceneManager::UnloadSceneAsync(level);
    Run(0.3f);
    EXPECT_FALSE(Damagable(foe).Dead());
}

TEST_F(HazardsTest, ABlastWhoseBarrelIsGoneNeverComes) {
    ExplosiveBarrel& barrel = Barrel(0);
    // One unit away is well within reach: in the chain test a blast kills an enemy at 1.5 units.
    // Survival therefore means that no blast came.
    Character& foe = Spawn("characters/prefabs/Enemy", {1, 0, 0});
    engine.Frame(STEP);
    barrel.Explode();
    // The level goes while the blast is pending.
    engine::Object::DestroyImmediate(&barrel.gameObject());
    Run(0.3f);
    EXPECT_FALSE(Damagable(foe).Dead());
    // The limit is not zero because the enemy's body is simulated and may move a little by itself.
    EXPECT_EQ(Body(foe).PhysicsHips()->Velocity().Magnitude() < 1.0f, true);
}

TEST_F(HazardsTest, ABlastPushesAtMostFiftyBodies) {
    ExplosiveBarrel& barrel = Barrel(0);
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < 60; ++i) {
        auto& go = engine::GameObject::Create("Pebble");
        // Sixty pebbles run from x = -1.2 to 1.16 in steps of 0.04. With a radius of 0.01 they do
        // not touch, so one pebble cannot pass its push on to the next.
        go.transform().SetPosition({-1.2f + 0.04f * float(i), 1.5f, 0.8f});
        go.AddComponent<engine::SphereCollider>().SetRadius(0.01f);
        auto& body = go.AddComponent<engine::Rigidbody>();
        // Without gravity the pebbles hang still, so any speed measured later comes from the
        // blast.
        body.SetUseGravity(false);
        bodies.push_back(&body);
    }
    engine.Frame(STEP);
    barrel.Explode();
    Run(0.15f);
    int pushed = 0;
    for (engine::Rigidbody* body : bodies)
        pushed += body->Velocity().Magnitude() > 0.01f;
    // Ten of the sixty must stay still. If BUFFER_SIZE grows to 60 or more, this test needs more
    // pebbles to prove the limit.
    EXPECT_EQ(pushed, ExplosiveBarrel::BUFFER_SIZE);
}

TEST_F(HazardsTest, SawsAndPressesCannotBeHurtAndThePlateTravelsItsHeight) {
    engine::GameObject& saw = Place("level/hazards/Saw", {0, 3, 0});
    engine::GameObject& press = Place("level/hazards/Press", {5, 3, 0});
    auto& blade = Blade({0, 3, 0}, 1000, nullptr);
    engine.Frame(STEP);
    // The colliders are handed to the blade directly, so the press is tried as well although it
    // stands 5 units away.
    for (engine::GameObject* hazard : {&saw, &press}) {
        auto* collider = hazard->GetComponentInChildren<engine::Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(blade.TryDealDamage(*collider)) << hazard->Name();
    }
    // The plate rides between its rest and its height below it, ping-pong.
    engine::Transform* plate = press.transform().Find("Head");
    // The start values lie at or beyond the far end of what each one looks for, so the first
    // samples can replace them.
    float low = 0, high = -10;
    for (int i = 0; i < 300; ++i) {
        engine.Frame(STEP);
        low = std::min(low, plate->LocalPosition().y);
        high = std::max(high, plate->LocalPosition().y);
    }
    EXPECT_NEAR(low, -1.5f, 0.05f);
    EXPECT_NEAR(high, 0.0f, 0.05f);
    // The check above would let the plate overshoot by 0.05; this one holds it to its lowest point
    // almost exactly.
    EXPECT_GE(low, -1.5f - 1e-4f);
}

TEST_F(HazardsTest, AWallShattersOnceFlingsItsShardsAndFadesThemOut) {
    engine::GameObject& wall = Place("level/hazards/ShatteringWall", {0, 0, 0});
    auto& shattered = *wall.GetComponent<ShatteredObject>();
    engine.Frame(STEP);
    EXPECT_FALSE(shattered.Shattered());

    // Two boxes thrown at it, one after the other; the shards then tumble against each other and
    // the ground.
    auto throwAt = [&](float y) {
        auto& go = engine::GameObject::Create("Box");
        go.transform().SetPosition({0, y, -1.5f});
        go.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
        auto& body = go.AddComponent<engine::Rigidbody>();
        // Without gravity the box flies level and hits at the height it was given.
        body.SetUseGravity(false);
        body.SetVelocity({0, 0, 12});
    };
    throwAt(1.0f);
    // The box starts 1.5 units away at 12 units a second, so it arrives within 0.125 s, and the
    // rest of the run lets the shards pick up speed.
    Run(0.3f);
    ASSERT_TRUE(shattered.Shattered());
    engine::Transform* shards = wall.transform().Find("Shards");
    ASSERT_NE(shards, nullptr);
    // The unbroken wall is switched off once the shards take its place.
    EXPECT_FALSE(wall.transform().Find("Whole")->gameObject().ActiveInHierarchy());
    // The fastest shard decides, so this proves that something was flung, not that all of them
    // were.
    float moved = 0;
    for (size_t i = 0; i < shards->ChildCount(); ++i)
        moved = std::max(
            moved,
            shards->GetChild(i).gameObject().GetComponent<engine::Rigidbody>()->Velocity().Magnitude());
    EXPECT_GT(moved, 1.0f);
    throwAt(0.5f);
    Run(1.0f);
    EXPECT_EQ(shattered.ShatterCount(), 1);

    // Fading: held, then gone; the shards vanish at the end of their lifetime.
    engine::MaterialPropertyBlock block;
    // The fade is read from the renderer's own property block and not from its material.
    shards->GetChild(0).gameObject().GetComponent<engine::Renderer>()->GetPropertyBlock(block);
    EXPECT_FLOAT_EQ(block.GetColor(engine::Material::COLOR).a, 1.0f);
    // Timed from the first throw, the shard is opaque at 1.3 s, visibly faded at 3.3 s and
    // switched off by 4.3 s. Changing the prefab's lifetime means changing these runs.
    Run(2.0f);
    shards->GetChild(0).gameObject().GetComponent<engine::Renderer>()->GetPropertyBlock(block);
    EXPECT_LT(block.GetColor(engine::Material::COLOR).a, 0.9f);
    Run(1.0f);
    for (size_t i = 0; i < shards->ChildCount(); ++i)
        EXPECT_FALSE(shards->GetChild(i).gameObject().ActiveSelf()) << i;
}

TEST_F(HazardsTest, AWallThatBreaksByDamageIgnoresBumpsBreaksOnceAndKeepsItsShards) {
    engine::GameObject& wall = Place("level/tests/DamageWall", {0, 0, 0});
    auto& shattered = *wall.GetComponent<ShatteredObject>();
    auto& box = engine::GameObject::Create("Box");
    box.transform().SetPosition({0, 1.0f, -1.5f});
    box.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
    box.AddComponent<engine::Rigidbody>().SetVelocity({0, 0, 12});
    // Long enough for the box to cover its 1.5 units, so the wall has been bumped when it is
    // checked.
    Run(0.3f);
    EXPECT_FALSE(shattered.Shattered()) << "a bump does not break it";

    // The blade is 0.5 deep and centred at z = -0.3, so it spans -0.55 to -0.05 on the side the
    // box came from. It deals its damage through contact, unlike the direct call further down.
    Blade({0, 1.0f, -0.3f}, 10, nullptr, {0.5f, 0.5f, 0.5f});
    Run(0.1f);
    ASSERT_TRUE(shattered.Dead());
    DamageResult result;
    EXPECT_FALSE(shattered.TakeDamage(Damage::Max, result));
    // Still one after the refused hit: a dead wall neither takes damage nor shatters again.
    EXPECT_EQ(shattered.ShatterCount(), 1);
    // The prefab override holds a lifetime of 5 but disables it. Waiting 6 s shows that the
    // disabled value is ignored.
    Run(6.0f);
    engine::Transform* shards = wall.transform().Find("Shards");
    for (size_t i = 0; i < shards->ChildCount(); ++i)
        EXPECT_TRUE(shards->GetChild(i).gameObject().ActiveSelf()) << i;
}

TEST_F(HazardsTest, AGlassWallSpraysWhereItIsBumped) {
    Place("level/hazards/TransparentWall", {0, 1.5f, 0});
    auto& pool = Asset<quorvel::Runtime::ParticlesPool>("level/effects/SparksPool");
    auto& box = engine::GameObject::Create("Box");
    box.transform().SetPosition({0.5f, 1.5f, -1.0f});
    box.AddComponent<engine::BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
    auto& body = box.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 6});
    // The front of the box starts at z = -0.85 and needs 0.75 units to reach the face at -0.1,
    // which takes 0.125 s at speed 6.
    Run(0.3f);
    // One bump takes one effect out of the pool, and it has not yet been returned. The position
    // below is read from it, so the test stops here on any other count.
    ASSERT_EQ(pool.OutOfPoolItems().size(), 1u);
    const engine::Vector3 at = pool.OutOfPoolItems()[0]->transform().Position();
    EXPECT_NEAR(at.z, -0.1f, 0.05f) << "on the wall's face";
    // The box covers x from 0.35 to 0.65 and may touch anywhere along that width. A spray at the
    // wall's centre, x = 0, would still fail.
    EXPECT_NEAR(at.x, 0.5f, 0.3f);
}

} // namespace
