// Keys in a level: they bob and spin where they lie, the hero's touch takes one once, a restart
// takes the level's keys back once, and a key enabled again lies where it was placed.
#include "tests/game/level/LevelFixture.h"

#include "foundation/data/IntObject.h"
#include "game/characters/PickuperModule.h"
#include "game/level/Pickupable.h"
#include "scenes/WorldGraphManager.h"

using namespace Game::Characters;
using Game::Scripts::Runtime::Level::Pickupable;
using quorvel::Runtime::SceneManagement::WorldGraphManager;

namespace {

struct PickupsTest : leveltest::LevelFixture {
    PickupsTest() { Ground(); }
    quorvel::Runtime::IntObject& keys = Asset<quorvel::Runtime::IntObject>("data/Keys");
};

TEST_F(PickupsTest, AKeyBobsAndSpinsAboutTheWorldUpWhereItLies) {
    const engine::Vector3 at{3, 1, 2};
    engine::GameObject& key = Place("level/pickups/Key", at);
    Run(0.4f);
    const engine::Vector3 now = key.transform().Position();
    EXPECT_GT(now.y, at.y + 0.1f);
    EXPECT_FLOAT_EQ(now.x, at.x);
    EXPECT_FLOAT_EQ(now.z, at.z);
    const engine::Vector3 up = key.transform().Rotation() * engine::Vector3::Up();
    EXPECT_NEAR(up.y, 1.0f, 1e-4f); // turned about the up axis only
    EXPECT_GT(engine::Quaternion::Angle(key.transform().Rotation(), engine::Quaternion::Identity()), 30.0f);
}

TEST_F(PickupsTest, TheHerosTouchCountsAKeyOnceAndARestartTakesItBackOnce) {
    Character& hero = Spawn("characters/prefabs/Hero", {0, 0, 0});
    engine.Frame(STEP);
    const int before = keys.Value();
    const engine::Vector3 hips = Body(hero).PhysicsHips()->transform().Position();
    engine::GameObject& key = Place("level/pickups/Key", hips);
    Run(0.5f);
    EXPECT_FALSE(key.ActiveSelf());
    EXPECT_EQ(keys.Value(), before + 1);
    auto* pickuper = hero.gameObject().GetComponentInChildren<PickuperModule>();
    ASSERT_NE(pickuper, nullptr);
    EXPECT_EQ(pickuper->PickupedKeys(), 1);

    WorldGraphManager::beforeLevelReload.Invoke();
    WorldGraphManager::beforeLevelReload.Invoke();
    EXPECT_EQ(keys.Value(), before);

    // Laid out again, it lies where it was placed, fresh.
    key.transform().SetPosition(hips + engine::Vector3{5, 0, 0});
    key.SetActive(true);
    EXPECT_EQ(key.transform().Position(), hips);
}

} // namespace
