// The cheat and levels panels on the shipped game: each button's action on the real level loader,
// saves, rooms, ads and characters; a run without cheats has no panel; clearing saves stays cleared.
#include "game/cheats/CheatMenu.h"
#include "game/cheats/Cheats.h"
#include "game/cheats/LevelsCheatMenu.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/data/IntObject.h"
#include "game/characters/DamagableCharacter.h"
#include "game/characters/Enemy.h"
#include "game/characters/Player.h"
#include "game/economy/items/Item.h"
#include "game/integrations/AdsManager.h"
#include "game/rooms/OpenableContent.h"
#include "game/rooms/RoomsController.h"
#include "game/saving/ItemsSave.h"
#include "saving/SaveSystem.h"
#include "scenes/LinearResolver.h"
#include "scenes/SceneHandle.h"
#include "scenes/WorldGraphManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using Game::Integrations::CheatMenu;
using Game::Integrations::LevelsCheatMenu;
using quorvel::Runtime::SceneManagement::SceneHandle;
using quorvel::Runtime::SceneManagement::WorldGraphManager;

namespace {

// Runs the shipped game headless for each test and checks what a named cheat button changes in
// assets, saves, scenes and characters. SetUp picks a private save folder and calls Boot, which
// starts the engine, loads the first build scene and instantiates the cheat panel; tests then act
// through Press, which also runs the frames a button's work needs. The persistent data path and
// the cheats permission are static, so they outlive one engine, and TearDown switches the
// permission off again. The two panel pointers belong to the running engine and are looked up
// afresh by each Boot.
struct CheatsTest : ::testing::Test {
    fs::path dir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::AssetDatabase> db;
    CheatMenu* cheats = nullptr;
    LevelsCheatMenu* levels = nullptr;

    void SetUp() override {
        // Process id plus test name keeps test processes running side by side out of each other's
        // saves.
        dir = fs::temp_directory_path() / ("quorvel-cheats-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would otherwise be loaded as this
        // test's saves.
        fs::remove_all(dir);
        Boot(true);
    }
    void TearDown() override {
        Game::Integrations::Cheats::SetAllowed(false);
        Shutdown();
        fs::remove_all(dir);
    }
    // The order matters: the data path is set before any scene loads, the database installs its
    // scene loading before LoadScene is called, and the permission is set before the panel prefab
    // is instantiated.
    void Boot(bool allowed) {
        engine = std::make_unique<engine::Engine>();
        engine::Application::SetPersistentDataPath((dir / "data").string());
        db = std::make_unique<engine::AssetDatabase>(QUORVEL_CONTENT_DIR);
        db->InstallSceneLoading();
        engine::SceneManager::LoadScene(db->Build().scenes.front());
        Game::Integrations::Cheats::SetAllowed(allowed);
        engine::GameObject& panel = db->FindPrefab("debug/Cheats")->Instantiate();
        // The reload and level buttons swap scenes, and the panel has to outlive them for the next
        // press.
        engine::Object::DontDestroyOnLoad(&panel);
        Frames(20);
        cheats = engine::GameObject::FindObjectOfType<CheatMenu>(true);
        levels = engine::GameObject::FindObjectOfType<LevelsCheatMenu>(true);
    }
    void Shutdown() {
        // With no engine running there is nothing to stop, so a call after an earlier Shutdown
        // returns at once.
        if (!engine) return;
        // The engine is stopped and destroyed while the asset database still exists; the database
        // goes last.
        engine->Shutdown();
        engine.reset();
        db.reset();
    }
    // Each frame advances the game by a sixtieth of a second, so the 20 frames in Boot are a third
    // of a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(1.0f / 60);
    }
    // Lists the levels in play order, ending at the first null or repeated handle. A resolver
    // giving A, B, C, A yields A, B, C. The manager must exist and its resolver must be a
    // LinearResolver, as neither is checked here.
    std::vector<SceneHandle*> Chain() {
        auto* manager = engine::GameObject::FindObjectOfType<WorldGraphManager>(true);
        std::vector<SceneHandle*> out;
        for (SceneHandle* h :
             dynamic_cast<quorvel::Runtime::SceneManagement::LinearResolver*>(manager->Resolver())
                 ->CollectScenes()) {
            // Ends the whole walk instead of skipping one entry, so whatever follows a repeat is
            // left out.
            if (!h || std::find(out.begin(), out.end(), h) != out.end()) break;
            out.push_back(h);
        }
        return out;
    }
    // Presses a button and lets the level loader finish what it started.
    template <typename Panel> void Press(Panel& panel, const char* name) {
        // A fatal assertion returns from this helper alone: the frames are skipped, but the
        // calling test carries on with its next line.
        ASSERT_TRUE(panel.Press(name)) << name;
        Frames(10);
    }
    template <typename T> T* Asset(const char* path) { return db->Find<T>(path); }
    // Dereferences the lookup directly, so the path must name an existing IntObject.
    int Value(const char* path) { return Asset<quorvel::Runtime::IntObject>(path)->Value(); }
};

} // namespace

// Buttons are compared with the table in sequence, so a changed order fails even when each button
// keeps its cell.
TEST_F(CheatsTest, TheTableOfButtonsIsTheGridAPlayerSees) {
    ASSERT_TRUE(cheats);
    struct Case {
        const char* name;
        int x, y;
    } cases[] = {{"reload", 0, 0},      {"clear saves", 1, 0}, {"reset rooms", 2, 0},  {"toggle ui", 3, 0},
                 {"toggle ads", 4, 0},  {"+1kC", 0, 1},        {"+3K", 1, 1},          {"+1kH", 2, 1},
                 {"open items", 3, 1},  {"open rooms", 4, 1},  {"kill enemies", 0, 2}, {"pickup all", 0, 3},
                 {"kill player", 1, 3}, {"revive", 2, 3},      {"next lvl", 0, 4},     {"prev lvl", 1, 4},
                 {"CLOSE", 2, 12}};
    // Checked fatally first, because the loop steps an iterator once per table row and must not
    // run past the last button.
    ASSERT_EQ(cheats->Buttons().Count(), std::size(cases));
    auto button = cheats->Buttons().begin();
    for (const Case& c : cases) {
        EXPECT_EQ(button->name, c.name);
        EXPECT_EQ(button->positionInGrid.x, c.x) << c.name;
        EXPECT_EQ(button->positionInGrid.y, c.y) << c.name;
        ++button;
    }
    EXPECT_FALSE(cheats->Drawing()) << "the panel starts hidden";
    cheats->ToggleDrawing();
    EXPECT_TRUE(levels->Drawing()) << "the levels panel shows with the cheat panel";
    Press(*cheats, "CLOSE");
    EXPECT_FALSE(cheats->Drawing());
    EXPECT_FALSE(levels->Drawing());
}

TEST_F(CheatsTest, CurrenciesItemsAndAds) {
    // Starting amounts come from the shipped data, so the checks below measure differences: 1000
    // coins, 3 keys and 1000 hammers.
    const int coins = Value("data/Coins"), keys = Value("data/Keys"), hammers = Value("data/Hammers");
    Press(*cheats, "+1kC");
    Press(*cheats, "+3K");
    Press(*cheats, "+1kH");
    EXPECT_EQ(Value("data/Coins"), coins + 1000);
    EXPECT_EQ(Value("data/Keys"), keys + 3);
    EXPECT_EQ(Value("data/Hammers"), hammers + 1000);

    auto* items = Asset<Game::Scripts::Runtime::Saving::ItemsSave>("saving/ItemsSave");
    // Without a closed item at the start, the empty list expected after the press would prove
    // nothing.
    ASSERT_FALSE(items->GetClosedItems().empty());
    Press(*cheats, "open items");
    EXPECT_TRUE(items->GetClosedItems().empty());

    auto* ads = Game::Integrations::AdsManager::instance.Get();
    ASSERT_TRUE(ads);
    // Comparing with the earlier state makes the check work whether ads start shown or hidden.
    const bool shown = ads->IntersAndBannersShown();
    Press(*cheats, "toggle ads");
    EXPECT_NE(ads->IntersAndBannersShown(), shown);
}

TEST_F(CheatsTest, KillEnemiesAndThePlayer) {
    auto enemies = engine::GameObject::FindObjectsOfType<Game::Characters::Enemy>();
    // An empty level would leave the loop below with nothing to check.
    ASSERT_FALSE(enemies.empty());
    Press(*cheats, "kill enemies");
    for (auto* enemy : engine::GameObject::FindObjectsOfType<Game::Characters::Enemy>(true))
        EXPECT_TRUE(enemy->damagableCharacter()->Dead());
    // A fresh level for the hero: the last enemy's death cleared this one.
    Press(*cheats, "reload");
    // Twenty frames on top of the ten in Press. The player is looked up only afterwards, so the
    // pointer belongs to the reloaded level.
    Frames(20);
    auto* player = engine::GameObject::FindObjectOfType<Game::Characters::Player>();
    ASSERT_TRUE(player);
    // A hero already dead here would make the check after the button pass for the wrong reason.
    ASSERT_FALSE(player->damagableCharacter()->Dead());
    Press(*cheats, "kill player");
    EXPECT_TRUE(player->damagableCharacter()->Dead());
}

TEST_F(CheatsTest, PickupAllTakesEveryKeyOfTheLevel) {
    const int keys = Value("data/Keys");
    auto* key = db->FindPrefab("level/pickups/Key");
    ASSERT_TRUE(key);
    // Comes before the Instantiate calls, so both keys are created while the level is the active
    // scene.
    engine::SceneManager::SetActiveScene(*WorldGraphManager::LoadedScene());
    engine::GameObject* placed[] = {&key->Instantiate(), &key->Instantiate()};
    // Gives the new keys two frames in the scene before the button looks for them.
    Frames(2);
    Press(*cheats, "pickup all");
    // An exact count: a third key collected along with these two would fail it as well.
    EXPECT_EQ(Value("data/Keys"), keys + 2);
    for (auto* k : placed)
        EXPECT_FALSE(k->ActiveInHierarchy());
}

// Buttons on the levels panel count from 1 and the chain from 0, so "5" loads chain[4]. The
// position moves 0, 0, 4, 3, 4, and then "40" either reaches chain[39] or leaves chain[4] loaded.
TEST_F(CheatsTest, LevelsForwardBackAndByNumber) {
    const auto chain = Chain();
    // Five levels are the least that make chain[4] a valid index.
    ASSERT_GE(chain.size(), 5u);
    ASSERT_EQ(WorldGraphManager::LoadedLevelHandle(), chain[0]);
    Press(*cheats, "prev lvl");
    EXPECT_EQ(WorldGraphManager::LoadedLevelHandle(), chain[0]) << "nothing before the first level";
    Press(*levels, "5");
    EXPECT_EQ(WorldGraphManager::LoadedLevelHandle(), chain[4]);
    Press(*cheats, "prev lvl");
    EXPECT_EQ(WorldGraphManager::LoadedLevelHandle(), chain[3]);
    Press(*cheats, "next lvl");
    EXPECT_EQ(WorldGraphManager::LoadedLevelHandle(), chain[4]);
    Press(*levels, "40");
    EXPECT_EQ(WorldGraphManager::LoadedLevelHandle(), chain.size() >= 40 ? chain[39] : chain[4])
        << "a number past the last level loads nothing";
}

TEST_F(CheatsTest, ToggleUiShowsAFadedMenuAndHidesAShownOne) {
    // The shipped HUD carries the tag too; this menu stands in for it.
    if (auto* hud = engine::GameObject::FindWithTag("GameMenu")) hud->SetTag("");
    auto& menu = engine::GameObject::Create("Game menu");
    menu.SetTag("GameMenu");
    auto& group = engine::GameObject::Create("Panel").AddComponent<engine::ui::CanvasGroup>();
    // The group sits on a child, so the button has to search below the tagged object to find it.
    group.gameObject().transform().SetParent(&menu.transform());
    struct Case {
        // The rows put the cut-off between 0.5 and 0.96: a menu at 0.96 counts as shown and goes
        // to 0, while one at 0.5 counts as faded and goes to 1.
        float before, after;
    } cases[] = {{0.96f, 0.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}};
    for (const Case& c : cases) {
        group.SetAlpha(c.before);
        Press(*cheats, "toggle ui");
        EXPECT_EQ(group.Alpha(), c.after) << "from " << c.before;
    }
}

TEST_F(CheatsTest, ToggleUiFadesTheShippedHud) {
    engine::GameObject* menu = engine::GameObject::FindWithTag("GameMenu");
    ASSERT_NE(menu, nullptr) << "the level screens are up";
    EXPECT_EQ(menu->Name(), "Hud");
    auto* group = menu->GetComponentInChildren<engine::ui::CanvasGroup>(true);
    ASSERT_NE(group, nullptr);
    // The first press must give 0, so the HUD has to start out shown; the second brings it back to
    // 1.
    Press(*cheats, "toggle ui");
    EXPECT_EQ(group->Alpha(), 0.0f);
    Press(*cheats, "toggle ui");
    EXPECT_EQ(group->Alpha(), 1.0f);
}

TEST_F(CheatsTest, RoomsOpenAndReset) {
    // Additive loading keeps the current level loaded beside the rooms.
    engine::SceneManager::LoadScene("scenes/Rooms.scene.json", engine::LoadSceneMode::Additive);
    Frames(5);
    auto* rooms = engine::GameObject::FindObjectOfType<Game::Scripts::Runtime::Rooms::RoomsController>(true);
    ASSERT_TRUE(rooms);
    auto opened = [&] {
        int n = 0;
        for (auto* content : rooms->GetAllContent())
            if (content->IsAllContentOpened()) ++n;
        return n;
    };
    const size_t all = rooms->GetAllContent().size();
    // With no content at all, zero opened would equal zero in total and the open check would pass
    // emptily.
    ASSERT_GT(all, 0u);
    Press(*cheats, "open rooms");
    EXPECT_EQ(size_t(opened()), all);
    Press(*cheats, "reset rooms");
    // Asks only that something closed again, since some content may still count as open after a
    // reset.
    EXPECT_LT(size_t(opened()), all);
}

TEST_F(CheatsTest, ClearedSavesStayClearedThroughTheQuitAutosave) {
    Press(*cheats, "+1kC");
    // Forces files onto the disk, so that the clearing below has something to remove.
    ASSERT_TRUE(quorvel::Runtime::Saving::SaveSystem::Instance()->TrySaveAll());
    const fs::path saves = dir / "data" / "saves";
    ASSERT_FALSE(fs::is_empty(saves));
    engine::LogCapture log;
    Press(*cheats, "clear saves");
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // Runs after the clearing on purpose, as this is the step that could write the saves again.
    engine->NotifyQuit(); // what the frame loop does as it stops
    size_t files = 0;
    // The directory iterator throws on a missing path, and a removed folder is as good a result as
    // an empty one. Only regular files are counted, so leftover empty folders pass.
    if (fs::exists(saves))
        for (auto& entry : fs::recursive_directory_iterator(saves))
            files += entry.is_regular_file();
    EXPECT_EQ(files, 0u) << "the quit autosave wrote the saves back";
    EXPECT_TRUE(log.Contains("All saves cleared; quitting."));
}

TEST_F(CheatsTest, ARunWithoutCheatsHasNoPanel) {
    // SetUp has already booted with cheats allowed, so the game is restarted over the same save
    // folder. Boot instantiates the panel prefab here too, yet neither panel may be found
    // afterwards.
    Shutdown();
    Boot(false);
    EXPECT_FALSE(cheats);
    EXPECT_FALSE(levels);
}
