// Keys spawned at a level's spawn points by the keys manager, with the shipped key pickup.
#include "game/economy/chests/KeysManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using Game::Scripts::Runtime::Pickups::Keys::KeysManager;
using Game::Scripts::Runtime::Pickups::Keys::KeySpawnpoint;

namespace {

// Drives the shipped keys manager through a level's life: Init starts it listening for spawn
// points, Setup clears the list, points register during a frame, LateSetup spawns the keys and
// Destroy ends the listening. Points must therefore be created after Setup, or they are forgotten
// before any key is spawned. Each case builds its own engine and database, so no registered point
// carries over.
struct Case {
    int chance;
    int expectedMin, expectedMax; // keys out of 200 spawn points
};

TEST(KeysManager, TheChanceIsAPercentageAndZeroNeverSpawns) {
    // At 30 percent, 200 points should give about 60 keys, and the band of 40 to 80 leaves room
    // for chance. The ends are exact: 0 and -5 give none, 100 and 250 fill all the points.
    const Case cases[] = {{0, 0, 0},      {-5, 0, 0},      {1, 0, 10},     {30, 40, 80},
                          {99, 190, 200}, {100, 200, 200}, {250, 200, 200}};
    for (const Case& c : cases) {
        for (uint64_t seed : {1u, 2u, 3u}) {
            engine::Engine engine;
            engine::AssetDatabase db(QUORVEL_CONTENT_DIR);
            auto* key = db.FindPrefab("level/pickups/Key")
                            ->TemplateComponent<Game::Scripts::Runtime::Level::Pickupable>();
            ASSERT_NE(key, nullptr);
            KeysManager& keys = *db.Find<KeysManager>("chests/KeysManager");
            keys.Init();
            // A fixed seed makes a run repeatable; three of them keep a band from resting on one
            // lucky sequence.
            keys.SetSeed(seed);
            keys.SetSpawnChance(c.chance);
            keys.Setup();
            std::vector<KeySpawnpoint*> points;
            for (int i = 0; i < 200; ++i) {
                auto& point = engine::GameObject::Create("KeySpot").AddComponent<KeySpawnpoint>();
                point.SetKeyPrefab(key);
                points.push_back(&point);
            }
            engine.Frame(0.02f);
            EXPECT_EQ(keys.SpawnpointCount(), 200u);
            keys.LateSetup();
            int spawned = 0;
            // A spawned key becomes a child of its point, so counting children counts keys.
            for (KeySpawnpoint* point : points)
                spawned += static_cast<int>(point->transform().ChildCount());
            EXPECT_GE(spawned, c.expectedMin) << c.chance << "% seed " << seed;
            EXPECT_LE(spawned, c.expectedMax) << c.chance << "% seed " << seed;
            keys.Destroy();
            engine.Shutdown();
        }
    }
}

TEST(KeysManager, EachLevelSetupForgetsTheLastLevelsSpawnPoints) {
    engine::Engine engine;
    engine::AssetDatabase db(QUORVEL_CONTENT_DIR);
    KeysManager& keys = *db.Find<KeysManager>("chests/KeysManager");
    keys.Init();
    // The manager counts this point although Setup has not run yet, so listening starts with Init.
    engine::GameObject::Create("KeySpot").AddComponent<KeySpawnpoint>();
    engine.Frame(0.02f);
    EXPECT_EQ(keys.SpawnpointCount(), 1u);
    keys.Setup();
    EXPECT_EQ(keys.SpawnpointCount(), 0u);
    // From here on a new point must go unnoticed, and the count stays at the zero left by Setup.
    keys.Destroy();
    engine::GameObject::Create("KeySpot").AddComponent<KeySpawnpoint>();
    engine.Frame(0.02f);
    EXPECT_EQ(keys.SpawnpointCount(), 0u) << "no longer listening";
    engine.Shutdown();
}

} // namespace
