// Bonus levels in the shipped game: which level numbers get which bonus level, the offer screen,
// and what finishing a bonus level records.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "foundation/data/IntObject.h"
#include "foundation/data/StringObject.h"
#include "foundation/events/EventObject.h"
#include "game/level/BonusLevelManager.h"
#include "game/level/bonus/BonusLevelSceneManagerModule.h"
#include "game/level/bonus/BonusLevelsMenu.h"
#include "scenes/SceneHandle.h"
#include "scenes/SceneManagementError.h"
#include "scenes/WorldGraphManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using Game::Scripts::Runtime::Level::BonusLevelManager;
using Game::Scripts::Runtime::Level::BonusLevelsMenu;
using quorvel::Runtime::SceneManagement::SceneHandle;
using quorvel::Runtime::SceneManagement::WorldGraphManager;

namespace {

// Each test gets its own engine, asset database and empty data folder, so numbers set on the
// shared data objects and offers already made do not leak from one test into the next. Tests that
// touch the menu or load levels call Boot first; the ones that only ask the manager or the module
// do without a scene.
struct BonusGame : ::testing::Test {
    // The process id in the folder name keeps test processes that run side by side out of each
    // other's saves.
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("quorvel-bonus-" + std::to_string(::getpid()));
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    std::unique_ptr<engine::AssetDatabase> db;

    BonusGame() {
        // An earlier process with the same id may have left files behind, and they would count as
        // the player's progress.
        std::filesystem::remove_all(data);
        engine::Application::SetPersistentDataPath(data.string());
        db = std::make_unique<engine::AssetDatabase>(QUORVEL_CONTENT_DIR);
    }
    ~BonusGame() override {
        // The engine shuts down while the database still exists, then the database goes before the
        // engine object. Left to member destruction, the order would be the same but without the
        // shutdown first.
        engine->Shutdown();
        db.reset();
        engine.reset();
        std::filesystem::remove_all(data);
    }
    // Loads the first scene of the build and gives it 20 frames to bring up a level. A failed
    // assertion here leaves Boot only, and the calling test goes on.
    void Boot() {
        db->InstallSceneLoading();
        engine::SceneManager::LoadScene(db->Build().scenes.front());
        Frames(20);
        ASSERT_TRUE(WorldGraphManager::LoadedScene());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(1.0f / 60);
    }
    BonusLevelManager& Bonus() { return *db->Find<BonusLevelManager>("level/BonusLevelManager"); }
    SceneHandle* Handle(const std::string& name) { return db->Find<SceneHandle>("scenes/handles/" + name); }
    quorvel::Runtime::IntObject& Int(const std::string& name) {
        return *db->Find<quorvel::Runtime::IntObject>("data/" + name);
    }
    // The menu object can be inactive, as the tests check, so it is reached from its screen's
    // transform and not searched by its own name. Needs a booted game, because the results are
    // dereferenced at once.
    static engine::GameObject& MenuObject() {
        engine::Transform* t =
            engine::GameObject::Find("BonusLevelsScreen")->transform().Find("Menus/BonusLevels");
        return t->gameObject();
    }
    static BonusLevelsMenu& Menu() { return *MenuObject().GetComponent<BonusLevelsMenu>(); }
    // Like the level-end flow: a level number, then the offer.
    void OpenOfferAt(int levelNumber) {
        // The number comes first because EarlySetup picks the bonus level from it, and Open then
        // acts on that pick. The two frames let the menu settle before its active state is read.
        Int("LevelNumber").SetValue(levelNumber);
        Bonus().EarlySetup();
        Menu().Open();
        Frames(2);
    }
};

// The level number divided by the frequency gives the turn: 30 / 5 is the sixth, Bonus6, and 35 /
// 5 the seventh, which wraps round to Bonus1. Zero divides evenly too but gets no bonus, and
// neither does a negative level or a frequency of zero or less.
TEST_F(BonusGame, EveryFifthLevelNumberTakesTheNextBonusLevelInTurn) {
    struct Case {
        int frequency, level;
        const char* bonus; // nullptr: none
    } cases[] = {
        {5, 4, nullptr},   {5, 5, "Bonus1"},  {5, 10, "Bonus2"}, {5, 15, "Bonus3"}, {5, 20, "Bonus4"},
        {5, 30, "Bonus6"}, {5, 35, "Bonus1"}, {5, 0, nullptr},   {5, -5, nullptr},  {0, 5, nullptr},
        {-5, 5, nullptr},  {1, 1, "Bonus1"},  {1, 2, "Bonus2"},
    };
    BonusLevelManager& bonus = Bonus();
    for (const Case& c : cases) {
        bonus.SetFrequency(c.frequency);
        Int("LevelNumber").SetValue(c.level);
        bonus.EarlySetup();
        EXPECT_EQ(bonus.CurrentBonusLevel(), c.bonus ? Handle(c.bonus) : nullptr)
            << c.frequency << " " << c.level;
    }
    // Level 5 at frequency 5 gave Bonus1 above, so the null here comes from the empty list and not
    // from the numbers.
    bonus.SetBonusLevelHandles({});
    Int("LevelNumber").SetValue(5);
    bonus.SetFrequency(5);
    bonus.EarlySetup();
    EXPECT_EQ(bonus.CurrentBonusLevel(), nullptr) << "no bonus levels at all";
}

// Follows one game through four showings of the offer, counting NextLevel events: when the menu
// has nothing to offer it raises that event instead of staying open, so the count and the active
// state check each other.
TEST_F(BonusGame, TheOfferIsMadeOnceAndTheBonusLevelDoesNotCountAsCompleted) {
    Boot();
    int nextLevels = 0;
    quorvel::Runtime::Callback<> count([&] { ++nextLevels; });
    db->Find<quorvel::Runtime::EventObject<>>("events/NextLevel")->BindEvent(count);

    OpenOfferAt(4);
    EXPECT_FALSE(MenuObject().ActiveSelf()) << "no bonus at level number 4";
    EXPECT_EQ(nextLevels, 1);

    OpenOfferAt(5);
    EXPECT_TRUE(MenuObject().ActiveSelf());
    EXPECT_EQ(nextLevels, 1);
    Menu().Close();
    OpenOfferAt(5);
    EXPECT_FALSE(MenuObject().ActiveSelf()) << "offered once per level number";
    EXPECT_EQ(nextLevels, 2);

    // After a restart of the game the offer may come again at 5; this time the video is watched.
    Bonus().Init();
    OpenOfferAt(5);
    ASSERT_TRUE(MenuObject().ActiveSelf());
    // Read before the bonus level loads, so that finishing it can be shown to leave the count as
    // it was.
    const int completed = Int("CompletedLevels").Value();
    Menu().LoadBonusLevel();
    Frames(20);
    EXPECT_EQ(WorldGraphManager::LoadedLevelHandle(), Handle("Bonus1"));
    EXPECT_TRUE(Bonus().CurrentLevelIsBonus());

    engine::GameObject::Find("SceneManager")
        ->transform()
        .Find("Levels")
        ->gameObject()
        .GetComponent<WorldGraphManager>()
        ->CompleteLevel();
    // The bonus level was entered at level number 5, so the recorded next level is Level6 while
    // the completed count stands still.
    EXPECT_EQ(Int("CompletedLevels").Value(), completed);
    EXPECT_EQ(db->Find<quorvel::Runtime::StringObject>("data/NextLevelGUID")->Value(),
              Handle("Level6")->GetGUID());

    Bonus().Init(); // a new showing at the same number sees the bonus level it just played
    Menu().Open();
    Frames(20);
    EXPECT_FALSE(MenuObject().ActiveSelf());
    EXPECT_EQ(WorldGraphManager::LoadedLevelHandle(), Handle("Level6"))
        << "play went on after the bonus level";
    EXPECT_FALSE(Bonus().CurrentLevelIsBonus());
}

TEST_F(BonusGame, TheModuleNeedsTheLevelLoader) {
    // This object carries the module and nothing else, so there is no level loader for it to find.
    auto& go = engine::GameObject::Create("Alone");
    auto& module = go.AddComponent<Game::Scripts::Runtime::Level::BonusLevelSceneManagerModule>();
    try {
        module.BeforeStartScenesLoad({});
        // FAIL returns from the test and throws nothing, so the catch below cannot swallow it. An
        // exception of another type would pass the catch and fail the test as well.
        FAIL() << "no failure";
    } catch (const quorvel::Runtime::SceneManagement::SceneManagementError& e) {
        EXPECT_STREQ(e.what(), Game::Scripts::Runtime::Level::BonusLevelSceneManagerModule::MISSING_LOADER);
    }
}

} // namespace
