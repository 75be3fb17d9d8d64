// Death analysis over a real level: the shipped chain classifies saw kills, head shots, boss and
// hostage deaths each once, the hammer analyzer sees them all, and the report pays its rows.
#include "tests/game/level/LevelFixture.h"

#include "engine/ui/Canvas.h"
#include "foundation/data/IntObject.h"
#include "game/characters/Enemy.h"
#include "game/level/DeathObserver.h"
#include "game/level/DeathReportUI.h"
#include "game/level/HammerAnalyzer.h"
#include "game/level/Saw.h"
#include "scenes/WorldGraphManager.h"

#include <map>
#include <tuple>

using namespace Game::Characters;
using namespace Game::Scripts::Runtime::Level;
using quorvel::Runtime::EventObject;
using quorvel::Runtime::IntObject;
using quorvel::Runtime::SceneManagement::WorldGraphManager;

namespace {

const char* REPORT_SCREEN = R"({"root": {"name": "Report", "components": [
  {"type": "RectTransform"}, {"type": "Canvas"},
  {"type": "DeathReportUI", "fields": {
    "_entryPrefab": {"$asset": "level/DeathReportEntry"},
    "_contentParent": {"$object": "Report/Rows", "component": "RectTransform"},
    "_deathObserver": {"$asset": "level/DeathObserver"}}}],
  "children": [{"name": "Rows", "components": [{"type": "RectTransform"}]}]}})";

struct DeathObserverTest : leveltest::LevelFixture {
    EventObject<> cleared, started;
    EventObject<>& revived = Asset<EventObject<>>("characters/events/Revive");
    DeathObserver& deaths = Asset<DeathObserver>("level/DeathObserver");
    GameStateObserver* observer = nullptr;

    DeathObserverTest() : LevelFixture({{"level/tests/Report.prefab.json", REPORT_SCREEN}}) {
        Ground();
        auto& go = engine::GameObject::Create("Game State");
        go.SetActive(false);
        observer = &go.AddComponent<GameStateObserver>();
        observer->SetEvents(&cleared, &started, &revived);
        observer->SetModules({&deaths});
        go.SetActive(true);
        engine.Frame(STEP);
    }

    // What the level loader does once a level's characters are in.
    void LevelLoaded() {
        WorldGraphManager::afterLevelLoad.Invoke();
        engine.Frame(STEP);
    }
    int Count(const char* analyzer) { return Asset<DeathAnalyzer>(analyzer).Count; }
    int Value(const char* data) { return Asset<IntObject>(data).Value(); }

    // Runs until the character is dead, at most a second.
    bool RunUntilDead(Character& c) {
        for (int i = 0; i < 100 && !Damagable(c).Dead(); ++i)
            engine.Frame(STEP);
        return Damagable(c).Dead();
    }
};

TEST_F(DeathObserverTest, EachDeathIsClaimedOnceAndTheReportPaysExactlyItsRows) {
    Character& hero = Spawn("characters/prefabs/Hero", {0, 0, 0});
    Character& sawn = Spawn("characters/prefabs/Enemy", {4, 0, 0});
    Character& boss = Spawn("characters/prefabs/Boss", {-4, 0, 0});
    Character& last = Spawn("characters/prefabs/Enemy", {0, 0, 4});
    Spawn("characters/prefabs/Hostage", {0, 0, -4});
    Character& lost = Spawn("characters/prefabs/Hostage", {3, 0, -4});
    engine.Frame(STEP);
    LevelLoaded();
    ASSERT_EQ(Count("level/DeathObserver#HostagesSaved"), 2);
    const int coins = Value("data/Coins");
    const int hammers = Value("data/Hammers");

    // A saw dropped onto an enemy; a head shot on the boss (the head's hit marks it so); a
    // hostage lost to a plain blow; the last enemy to a plain blow.
    Place("level/hazards/Saw", Body(sawn).PhysicsHips()->transform().Position());
    ASSERT_TRUE(RunUntilDead(sawn));
    Damagable(boss).AddDamagePostprocessor([](const DamageResult& r) {
        DamageResult marked = r;
        marked.isHeadShot = true;
        return marked;
    });
    Blade(Body(boss).PhysicsHips()->transform().Position(), 1000, &Damagable(hero));
    ASSERT_TRUE(RunUntilDead(boss));
    Blade(Body(lost).PhysicsHips()->transform().Position(), 1000, nullptr); // the hero cannot hurt its own
    ASSERT_TRUE(RunUntilDead(lost));
    EXPECT_FALSE(GameStateObserver::levelCleared);
    Blade(Body(last).PhysicsHips()->transform().Position(), 1000, &Damagable(hero));
    ASSERT_TRUE(RunUntilDead(last));
    ASSERT_TRUE(GameStateObserver::levelCleared);

    const std::map<std::string, int> counts = {{"level/DeathObserver#Headshots", 1},
                                               {"level/DeathObserver#SawKills", 1},
                                               {"level/DeathObserver#HostagesSaved", 1},
                                               {"level/DeathObserver#Kills", 1},
                                               {"level/DeathObserver#Hammers", 0}};
    for (const auto& [analyzer, n] : counts)
        EXPECT_EQ(Count(analyzer.c_str()), n) << analyzer;
    // Two plain enemies and a boss: the hammer analyzer saw the deaths the others claimed.
    EXPECT_EQ(Value("level/DeathObserver#LevelHammers"), 1 + 1 + 3);
    EXPECT_EQ(Value("data/Hammers"), hammers + 5);

    const int paid = 25 + 20 + 30 + 10;
    EXPECT_EQ(deaths.Report().totalValue, paid);
    EXPECT_EQ(Value("data/LevelReward"), paid);
    EXPECT_EQ(Value("data/Coins"), coins + paid);

    // The screen lists the analyzers that counted, in chain order, and adds up to what was paid.
    engine::GameObject& screen = Place("level/tests/Report", {});
    engine.Frame(STEP);
    auto* report = screen.GetComponent<DeathReportUI>();
    ASSERT_NE(report, nullptr);
    // Each row shows its deaths and the coins they paid.
    std::vector<std::tuple<std::string, std::string, std::string>> rows;
    int sum = 0;
    for (DeathReportEntryUI* row : report->Rows()) {
        rows.emplace_back(row->NameText(), row->CountText(), row->ValueText());
        sum += std::stoi(row->ValueText());
    }
    EXPECT_EQ(rows, (std::vector<std::tuple<std::string, std::string, std::string>>{
                        {"Head shots", "\u00d71", "25"},
                        {"Saw kills", "\u00d71", "20"},
                        {"Hostages saved", "\u00d71", "30"},
                        {"Kills", "\u00d71", "10"}}));
    EXPECT_EQ(sum, paid);
    // Showing again lists each row once; closing returns them all.
    report->Show();
    EXPECT_EQ(report->Rows().size(), 4u);
    screen.SetActive(false);
    EXPECT_TRUE(report->Rows().empty());
}

TEST_F(DeathObserverTest, TheNextLevelStartsFromZeroAndAFailedLevelPaysNothing) {
    Character& hero = Spawn("characters/prefabs/Hero", {0, 0, 0});
    Character& foe = Spawn("characters/prefabs/Enemy", {4, 0, 0});
    Spawn("characters/prefabs/Enemy", {-4, 0, 0});
    engine.Frame(STEP);
    LevelLoaded();
    Damagable(hero).Die();
    Damagable(foe).Die();
    const int coins = Value("data/Coins");
    EXPECT_EQ(Count("level/DeathObserver#Kills"), 2); // the hero's death goes down the chain too
    EXPECT_FALSE(deaths.HasReport());

    WorldGraphManager::beforeLevelLoad.Invoke();
    LevelLoaded();
    EXPECT_EQ(Count("level/DeathObserver#Kills"), 0);
    EXPECT_EQ(Value("level/DeathObserver#LevelHammers"), 0);
    EXPECT_EQ(Value("data/Coins"), coins);
}

TEST(HammerAnalyzer, ATypeListedTwiceIsRefusedWithItsName) {
    HammerAnalyzer analyzer;
    try {
        analyzer.SetEntries({{EnemyType::Regural, 1}, {EnemyType::Boss, 3}, {EnemyType::Boss, 5}});
        FAIL() << "no error";
    } catch (const DuplicateEnemyTypeError& e) {
        EXPECT_STREQ(e.what(), "Entry with key Boss already contains");
    }
}

} // namespace
