// The level's loop in the shipped game: the start tap, the win screen and what continuing does,
// the revive countdown and the lose path, all through the scripted pointer on the real screens.
#include "game/ui/levelend/LevelFlow.h"
#include "audio/AudioEvent.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Clock.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderError.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "foundation/data/BoolObject.h"
#include "foundation/data/IntObject.h"
#include "foundation/events/EventObject.h"
#include "game/characters/Character.h"
#include "game/characters/DamagableCharacter.h"
#include "game/characters/Enemy.h"
#include "game/characters/Player.h"
#include "game/economy/chests/ChestItem.h"
#include "game/level/DeathReportUI.h"
#include "game/rooms/HammerButton.h"
#include "game/rooms/OpenableContent.h"
#include "game/weapons/RagdollLauncher.h"
#include "scenes/SceneHandle.h"
#include "scenes/WorldGraphManager.h"
#include "ui/menus/Menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

using namespace engine;
using Game::Scripts::Runtime::UI::LevelFlow;
using quorvel::Runtime::IntObject;
using quorvel::Runtime::SceneManagement::SceneHandle;
using quorvel::Runtime::SceneManagement::WorldGraphManager;

namespace {

// The fixed step of game time for each frame run here, so Frames(60) is one second however long
// the machine takes.
constexpr float FRAME = 1.0f / 60;

// Runs the shipped content in a fresh engine for each test. A test acts through Tap and TapOn,
// lets time pass with Frames and Until, and reads the result from the screens under LevelScreens
// and the data objects in the database. An ASSERT inside a helper such as Tap or LoadLevel leaves
// only that helper; the test body goes on.
struct FlowGame : ::testing::Test {
    // Process id and test name make the folder unique, so tests run side by side do not read each
    // other's saves.
    std::filesystem::path data = std::filesystem::temp_directory_path() /
                                 ("quorvel-flow-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Declared ahead of the engine, so it is built before it and destroyed after it.
    LogCapture log;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::unique_ptr<AssetDatabase> db;
    int started = 0, failed = 0;
    // Both callbacks capture this and are bound to events owned by the database, so they must be
    // unbound before the database goes.
    quorvel::Runtime::Callback<> onStarted{[this] { ++started; }};
    quorvel::Runtime::Callback<> onFailed{[this] { ++failed; }};

    // The order counts: the save folder is emptied and set before anything can read it, the events
    // are bound before the scene loads so no early start is missed, and scene loading is installed
    // before the first LoadScene.
    FlowGame() {
        std::filesystem::remove_all(data);
        Application::SetPersistentDataPath(data.string());
        db = std::make_unique<AssetDatabase>(QUORVEL_CONTENT_DIR);
        Event("events/LevelStarted").BindEvent(onStarted);
        Event("characters/events/LevelFailed").BindEvent(onFailed);
        db->InstallSceneLoading();
        SceneManager::LoadScene(db->Build().scenes.front());
        // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot
        // be used in a constructor.
        EXPECT_TRUE(Until([] { return Shown("Menus/Start"); }, 2)) << "the first level waits for its tap";
        EXPECT_TRUE(Shown("Menus/Privacy")) << "asked once, on the first run";
        Tap("Menus/Privacy/Accept");
        EXPECT_FALSE(Shown("Menus/Privacy"));
    }
    // Takes things down in reverse: callbacks are unbound while their events still exist, the
    // engine shuts down while the assets are still there, and the folder goes last.
    ~FlowGame() override {
        Event("events/LevelStarted").UnbindEvent(onStarted);
        Event("characters/events/LevelFailed").UnbindEvent(onFailed);
        engine->Shutdown();
        db.reset();
        engine.reset();
        std::filesystem::remove_all(data);
    }
    // The path must name an asset of exactly this type, as the result is dereferenced unchecked.
    quorvel::Runtime::EventObject<>& Event(const std::string& path) {
        return *db->Find<quorvel::Runtime::EventObject<>>(path);
    }
    IntObject& Int(const std::string& name) { return *db->Find<IntObject>("data/" + name); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(FRAME);
    }
    // Frames until the condition holds, at most `seconds` of game time.
    bool Until(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame. A limit of 2 seconds is about 120 frames; running out
        // gives false unless the last test succeeds.
        for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
            if (done()) return true;
            engine->Frame(FRAME);
        }
        return done();
    }
    // Null when the path does not exist or LevelScreens itself is not there, so it can be polled
    // while scenes change. The object returned may be hidden; Shown tells.
    static GameObject* At(const std::string& path) {
        GameObject* screens = GameObject::Find("LevelScreens");
        Transform* t = screens ? screens->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    // An object under a closed parent counts as hidden even if it is switched on itself.
    static bool Shown(const std::string& path) {
        GameObject* o = At(path);
        return o && o->ActiveInHierarchy();
    }
    // A screen lays itself out in the frame after it opens, as a finger would wait for it to.
    void Tap(const std::string& path) {
        Frames(2);
        ASSERT_TRUE(Shown(path)) << path;
        TapOn(*At(path));
    }
    // A tap at the centre of any screen's object.
    void TapOn(GameObject& o) {
        Vector3 c[4];
        // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 200) and
        // (300, 260) give (200, 230). The corners are used as screen positions as they are, which
        // does not hold for objects seen through a camera; the rooms test projects those first.
        o.GetComponent<ui::RectTransform>()->GetWorldCorners(c);
        const auto samples = InputState::Tap({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
        InputState::QueuePointer(samples);
        // One frame for each pointer sample and one more for the game to act on the click.
        Frames(static_cast<int>(samples.size()) + 1);
    }
    // Empty while no level is loaded, so comparing it with a path during a load is simply false.
    static std::string Level() {
        auto loaded = WorldGraphManager::LoadedScene();
        return loaded ? loaded->Path() : std::string();
    }
    static LevelFlow& Flow() { return *GameObject::Find("LevelScreens")->GetComponent<LevelFlow>(); }
    // Null for an entity without an owner or whose owner has no damagable module.
    static Game::Characters::DamagableCharacter* Body(Game::Characters::EntityBase& entity) {
        return entity.owner ? entity.owner->baseModules().damagableCharacter.Get() : nullptr;
    }
    static void KillEnemies() {
        // The list is complete before the first Die. Each Ref is tested again at its turn, so an
        // enemy that is gone or already dead by then is passed over.
        std::vector<Ref<Game::Characters::Enemy>> enemies;
        for (auto* enemy : GameObject::FindObjectsOfType<Game::Characters::Enemy>())
            enemies.emplace_back(enemy);
        for (auto& e : enemies)
            if (auto* body = e ? Body(*e) : nullptr; body && !body->Dead()) body->Die();
    }
    // Looked up anew on each call, so after a reload it gives the new level's hero. Needs a level
    // with a player, as nothing here is checked for null.
    static Game::Characters::DamagableCharacter& Hero() {
        return *Body(*GameObject::FindObjectOfType<Game::Characters::Player>());
    }
    // An object under any root of the loaded scenes, shown or not.
    static GameObject* In(const std::string& path) {
        // The part before the first slash is the root and the rest is looked up below it:
        // "DailyBonusScreen/Menus/DailyBonus/Take" becomes "DailyBonusScreen" and
        // "Menus/DailyBonus/Take". The path needs a slash; a bare root name would be searched for
        // beneath itself.
        GameObject* root = GameObject::Find(path.substr(0, path.find('/')));
        Transform* t = root ? root->transform().Find(path.substr(path.find('/') + 1)) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    // A day later, at the next level's start, where its daily bonus waits.
    void NextDay(int level) {
        // The clock moves before the load, because the bonus is offered when a level starts.
        Clock::SetNow(Clock::Now().AddDays(1));
        LoadLevel(level);
        Frames(5);
    }
    void LoadLevel(int number) {
        // Set before the load, so the level opens with the progress of a player who has cleared
        // all the levels before it: 2 for level 3.
        Int("CompletedLevels").SetValue(number - 1);
        auto* handle = db->Find<SceneHandle>("scenes/handles/Level" + std::to_string(number));
        ASSERT_TRUE(GameObject::FindObjectOfType<WorldGraphManager>()->LoadLevel(handle));
        // Both conditions are needed: the start screen of the level being left may still be up,
        // and the path alone does not say that the new screen is ready for a tap.
        ASSERT_TRUE(Until([&] { return Shown("Menus/Start") && Level() == handle->BuildPath(); }, 2));
    }
};

TEST_F(FlowGame, TheLevelBeginsOnTheTapAndAClearedLevelShowsTheWinScreenThenTheNextLevel) {
    EXPECT_EQ(Level(), "scenes/levels/Level1.scene.json");
    EXPECT_TRUE(Shown("Hud/LevelBar/Level"));
    EXPECT_EQ(At("Hud/LevelBar/Level")->GetComponent<ui::Text>()->GetText(), "Level 1");
    // A full second without a tap, to show that time alone does not start the level.
    Frames(60);
    EXPECT_EQ(started, 0) << "nothing starts behind the start screen";
    auto* launcher = GameObject::FindObjectOfType<Game::Characters::RagdollLauncher>(true);
    ASSERT_TRUE(launcher);
    EXPECT_FALSE(launcher->Enabled()) << "the start tap is no swipe";
    // The stick is dereferenced below and once more after the start tap, so a missing one has to
    // stop the test here.
    ASSERT_TRUE(launcher->Input() && launcher->Input()->Background());
    EXPECT_FALSE(launcher->Input()->Background()->gameObject().ActiveInHierarchy())
        << "a level played with swipes draws no stick, not even behind the start screen";
    Tap("Menus/Start");
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(Shown("Menus/Start"));
    EXPECT_TRUE(launcher->Enabled());
    EXPECT_FALSE(launcher->Input()->Background()->gameObject().ActiveInHierarchy()) << "nor once it runs";

    KillEnemies();
    // Half a second after the last kill is still too early for the win screen; it then has two
    // more seconds to appear.
    Frames(30);
    EXPECT_FALSE(Shown("Menus/Win")) << "the hero's win pose shows first";
    ASSERT_TRUE(Until([] { return Shown("Menus/Win"); }, 2));
    auto* report = At("Menus/Win/Report")->GetComponent<Game::Scripts::Runtime::Level::DeathReportUI>();
    ASSERT_FALSE(report->Rows().empty()) << "the kill report lists its rows";
    EXPECT_EQ(At("Menus/Win/Reward")->GetComponent<ui::Text>()->GetText(),
              "+" + std::to_string(Int("LevelReward").Value()));
    EXPECT_GT(Int("LevelReward").Value(), 0);
    ASSERT_TRUE(Until([] { return Shown("Menus/Win/Plain/Continue"); }, 1)) << "level 1 has no multiplier";
    EXPECT_FALSE(Shown("Menus/Win/Multiplier"));
    Tap("Menus/Win/Plain/Continue");
    ASSERT_TRUE(
        Until([] { return Shown("Menus/Start") && Level() == "scenes/levels/Level2.scene.json"; }, 3));
    // One counts the levels cleared, the other names the level now waiting, so after the first win
    // they are 1 and 2.
    EXPECT_EQ(Int("CompletedLevels").Value(), 1);
    EXPECT_EQ(Int("LevelNumber").Value(), 2);
    EXPECT_FALSE(Shown("Menus/Win"));
}

// Level 2 offers the multiplier: the video pays the factor under the needle, then continue shows.
TEST_F(FlowGame, TheMultiplierVideoPaysTheFactorAndContinueFollows) {
    LoadLevel(2);
    Tap("Menus/Start");
    KillEnemies();
    ASSERT_TRUE(Until([] { return Shown("Menus/Win/Multiplier/Video"); }, 3));
    EXPECT_FALSE(Shown("Menus/Win/Plain"));
    // Both are read before the video is tapped, so the difference taken later is what the video
    // alone added.
    const int reward = Int("LevelReward").Value(), before = Int("Coins").Value();
    Tap("Menus/Win/Multiplier/Video");
    ASSERT_TRUE(Until([] { return Shown("Menus/Win/Plain/Continue"); }, 3)) << "the video paid";
    const int paid = Int("Coins").Value() - before;
    EXPECT_GT(paid, 0);
    EXPECT_EQ(paid % reward, 0) << "a whole factor of the reward";
    // The label shows the level's own reward and the video's pay together: a reward of 50 and 150
    // coins from the video would read "+200".
    EXPECT_EQ(At("Menus/Win/Reward")->GetComponent<ui::Text>()->GetText(),
              "+" + std::to_string(paid + reward));
}

// Every click a finger gives a button or a toggle sounds, on any screen; the win screen rings
// its coins as it shows the level's pay and again when the video pays more, and so does every
// other reward of coins.
TEST_F(FlowGame, ButtonsAndTogglesClickAndEveryRewardOfCoinsRings) {
    using quorvel::Runtime::Audio::AudioEvent;
    using quorvel::Runtime::Audio::AudioEventData;
    int clicks = 0, coins = 0;
    quorvel::Runtime::Callback<const AudioEventData&> onClick{[&](const AudioEventData&) { ++clicks; }};
    quorvel::Runtime::Callback<const AudioEventData&> onCoins{[&](const AudioEventData&) { ++coins; }};
    auto& click = *db->Find<AudioEvent>("audio/events/Button");
    auto& coin = *db->Find<AudioEvent>("audio/events/Coin");
    click.BindEvent(onClick);
    coin.BindEvent(onCoins);
    // The callbacks are bound by now, but the privacy tap came before them in the fixture, so
    // counting begins with the start tap.
    LoadLevel(2);
    Tap("Menus/Start");
    EXPECT_EQ(clicks, 1);
    Tap("Hud/SettingsButton");
    Frames(30); // the drop-down grows open
    auto& vibration = *db->Find<quorvel::Runtime::BoolObject>("data/VibrationEnabled");
    // The test does not assume whether vibration starts on or off, only that the tap flips it.
    const bool vibrating = vibration.Value();
    Tap("Hud/Settings/Content/Vibration");
    EXPECT_NE(vibration.Value(), vibrating) << "the toggle took the tap";
    // The start tap, the settings button and the toggle.
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(coins, 0);

    KillEnemies();
    ASSERT_TRUE(Until([] { return Shown("Menus/Win"); }, 3));
    EXPECT_EQ(coins, 1) << "the level's pay";
    ASSERT_TRUE(Until([] { return Shown("Menus/Win/Multiplier/Video"); }, 3));
    Tap("Menus/Win/Multiplier/Video");
    ASSERT_TRUE(Until([] { return Shown("Menus/Win/Plain/Continue"); }, 3));
    EXPECT_EQ(coins, 2) << "the video's extra coins";
    EXPECT_EQ(clicks, 4);

    // Every other way coins are paid rings once as they land.
    auto chest = [] {
        // The cheapest chest still locked, or null if there is none. Searched again on each call,
        // so the answer fits the moment it is asked.
        Game::LumoraStore::Chest::ChestCurrencyItem* cheapest = nullptr;
        for (auto* c : GameObject::FindObjectsOfType<Game::LumoraStore::Chest::ChestCurrencyItem>())
            if (c->IsLocked() && (!cheapest || c->Cost() < cheapest->Cost())) cheapest = c;
        return cheapest;
    };
    struct Case {
        const char* name;
        std::function<void()> pay;
    };
    // The cases share one running game and are played in this order. Each daily bonus needs a day
    // of its own, so both move the clock on and load another level.
    const Case cases[] = {
        {"the daily bonus",
         [&] {
             NextDay(5);
             TapOn(*In("DailyBonusScreen/Menus/DailyBonus/Take"));
         }},
        {"the daily bonus's video",
         [&] {
             NextDay(6);
             TapOn(*In("DailyBonusScreen/Menus/DailyBonus/Multiply"));
         }},
        {"a chest of coins",
         [&] {
             // The keys are there before the menu opens; the cheapest chest is then the one
             // tapped.
             Int("Keys").SetValue(3);
             In("ChestsScreen/Menus/Chests")->GetComponent<quorvel::Runtime::UI::Menu>()->Open();
             Frames(120); // the chests show one by one
             ASSERT_TRUE(chest());
             TapOn(chest()->gameObject());
             // Closed again so that the chests are out of the way when the next case taps the
             // shop.
             In("ChestsScreen/Menus/Chests")->GetComponent<quorvel::Runtime::UI::Menu>()->Close();
         }},
        {"the shop's video",
         [&] {
             TapOn(*In("Screens/Bar/OpenShop"));
             Frames(2);
             TapOn(*In("Screens/Menus/Shop/MoreCoins"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before paying, because pay() runs frames itself and the coins may land within
        // them. Fresh values for each case keep earlier payments out of the comparison.
        const int before = Int("Coins").Value(), rang = coins;
        c.pay();
        // A video pays once it has played.
        EXPECT_TRUE(Until([&] { return Int("Coins").Value() > before; }, 3));
        // Two frames more, so that a second ring straight after the first would be counted and
        // fail the check.
        Frames(2);
        EXPECT_EQ(coins, rang + 1);
    }
    click.UnbindEvent(onClick);
    coin.UnbindEvent(onCoins);
}

TEST_F(FlowGame, TheHerosDeathOpensTheReviveCountdownWhoseEndRestartsTheLevel) {
    Tap("Menus/Start");
    Hero().Die();
    ASSERT_TRUE(Until([] { return Shown("Menus/Revive"); }, 2));
    EXPECT_FALSE(Shown("Menus/Revive/NoThanks"));
    // Nine seconds on the screen must still be open, and the wait below allows 1.5 more, so the
    // countdown has to end between 9 and about 10.5 seconds after it was first seen.
    Frames(60 * 9);
    EXPECT_TRUE(Shown("Menus/Revive")) << "still counting";
    EXPECT_TRUE(Shown("Menus/Revive/NoThanks"));
    EXPECT_EQ(failed, 0);
    ASSERT_TRUE(Until([] { return !Shown("Menus/Revive"); }, 1.5f));
    // The failure is raised when the countdown runs out, not when the hero dies: it was still 0 a
    // moment ago.
    EXPECT_EQ(failed, 1);
    ASSERT_TRUE(Until([] { return Shown("Menus/Start"); }, 2)) << "the same level again";
    EXPECT_EQ(Level(), "scenes/levels/Level1.scene.json");
    EXPECT_FALSE(Shown("Menus/Lose")) << "the countdown's end is the restart";
    EXPECT_EQ(Int("CompletedLevels").Value(), 0);
}

TEST_F(FlowGame, ARewardedReviveRevivesOnceAndTheNextDeathIsTheLosePath) {
    Tap("Menus/Start");
    Hero().Die();
    ASSERT_TRUE(Until([] { return Shown("Menus/Revive/Video"); }, 2));
    Tap("Menus/Revive/Video");
    // The lambda asks for the hero each frame, so the wait ends when the hero in the level is
    // alive again.
    ASSERT_TRUE(Until([&] { return !Hero().Dead(); }, 2));
    EXPECT_FALSE(Shown("Menus/Revive"));
    EXPECT_EQ(Flow().CurrentStage(), LevelFlow::Stage::Playing);

    // The second death waits until the hero can be hurt again, for at most five seconds.
    ASSERT_TRUE(Until([&] { return !Hero().Invincible(); }, 5)) << "the revive's grace ends";
    Hero().Die();
    ASSERT_TRUE(Until([] { return Shown("Menus/Lose"); }, 2));
    EXPECT_FALSE(Shown("Menus/Revive")) << "one revive a level";
    // One failure after two deaths: the one that was revived does not count.
    EXPECT_EQ(failed, 1);
    Tap("Menus/Lose/Retry");
    ASSERT_TRUE(Until([] { return Shown("Menus/Start"); }, 2));
    EXPECT_EQ(Level(), "scenes/levels/Level1.scene.json");
    EXPECT_FALSE(Hero().Dead());
}

// A complete gift is unwrapped (or declined) before the choice shows, and then makes room for it.
TEST_F(FlowGame, ACompleteGiftComesBeforeTheChoice) {
    LoadLevel(3); // the gift begun after the first level is complete after the third
    Tap("Menus/Start");
    KillEnemies();
    ASSERT_TRUE(Until([] { return Shown("Menus/Win"); }, 3));
    ASSERT_TRUE(Shown("Menus/Win/Gift/Menus/Open/Take"));
    EXPECT_FALSE(Shown("Menus/Win/Choice"));
    EXPECT_FALSE(Shown("Menus/Win/Plain"));
    // The decline button is not expected together with the take button, so it gets a wait of its
    // own.
    ASSERT_TRUE(Until([] { return Shown("Menus/Win/Gift/Menus/Open/NoThanks"); }, 3));
    Tap("Menus/Win/Gift/Menus/Open/NoThanks");
    Frames(2);
    EXPECT_TRUE(Shown("Menus/Win/Choice"));
    EXPECT_TRUE(Shown("Menus/Win/Multiplier"));
    EXPECT_FALSE(Shown("Menus/Win/Gift/Menus/Open")) << "the gift's buttons made room";
}

// The rooms open over the waiting level and their back button returns to its start screen.
TEST_F(FlowGame, TheRoomsOpenFromTheStartScreenAndBackReturnsToIt) {
    Tap("Menus/Start/Rooms");
    // Asked anew each time, so the same lambda tells both that the rooms have loaded and, later,
    // that they are gone.
    auto rooms = [] { return SceneManager::GetSceneByPath("scenes/Rooms.scene.json"); };
    ASSERT_TRUE(Until([&] { return rooms().IsValid() && GameObject::Find("Hud/Back"); }, 2));
    EXPECT_FALSE(Shown("Menus/Start"));
    EXPECT_EQ(Camera::Main()->gameObject().scene(), rooms()) << "the rooms' camera shows them";
    Frames(30);
    // A hammer button takes a tap where the camera shows it.
    Int("Hammers").SetValue(5);
    // If several buttons qualify, the last one found is used. It must belong to content that is
    // not locked and be visible, or there would be nothing to tap.
    Game::Scripts::Runtime::Rooms::HammerButton* offered = nullptr;
    for (auto* b : GameObject::FindObjectsOfType<Game::Scripts::Runtime::Rooms::HammerButton>())
        if (b->Owner() && !b->Owner()->IsLocked() && b->gameObject().ActiveInHierarchy()) offered = b;
    ASSERT_TRUE(offered);
    {
        Vector3 face[4];
        offered->transform().Find("Button")->gameObject().GetComponent<ui::RectTransform>()->GetWorldCorners(
            face);
        // These corners are positions in the world, so their centre goes through the main camera
        // to become a screen point. That is why TapOn is not used here.
        const Vector3 at = Camera::Main()->WorldToScreenPoint((face[0] + face[2]) * 0.5f);
        InputState::QueuePointer(InputState::Tap({at.x, at.y}));
        Frames(4);
    }
    // One tap costs one hammer: 5 - 1 = 4.
    EXPECT_EQ(Int("Hammers").Value(), 4);
    Frames(2);
    TapOn(*GameObject::Find("Hud/Back"));
    ASSERT_TRUE(Until([&] { return !rooms().IsValid() && Shown("Menus/Start"); }, 2));
    for (auto* b : GameObject::FindObjectsOfType<Game::Scripts::Runtime::Rooms::HammerButton>(true))
        EXPECT_FALSE(b->gameObject().ActiveInHierarchy()) << "no hammer button over the level";
    EXPECT_EQ(Level(), "scenes/levels/Level1.scene.json");
    // None of the taps made in the rooms, nor the way back, may count as the start tap.
    EXPECT_EQ(started, 0);
    Tap("Menus/Start");
    EXPECT_EQ(started, 1);
}

// After continue the screens take their turns: the rate-us prompt at its level, the chests with three
// keys (the next level waits for them), the bonus offer on its level ("no thanks" goes on).
TEST_F(FlowGame, ContinueGoesThroughRateUsChestsAndTheBonusOfferBeforeTheNextLevel) {
    // These screens have roots of their own outside LevelScreens, so Shown cannot reach them.
    static const std::string CHESTS = "ChestsScreen/Menus/Chests",
                             BONUS = "BonusLevelsScreen/Menus/BonusLevels";
    auto shown = [](const std::string& path) {
        GameObject* root = GameObject::Find(path.substr(0, path.find('/')));
        Transform* t = root ? root->transform().Find(path.substr(path.find('/') + 1)) : nullptr;
        return t && t->gameObject().ActiveInHierarchy();
    };
    struct Case {
        int level, keys;
        bool rateUs, chests, bonus;
    };
    // Level 4 brings only the rate-us prompt, level 5 with three keys brings the chests and then
    // the offer, and level 6 with one key goes straight on to level 7.
    for (const Case c :
         {Case{4, 0, true, false, false}, Case{5, 3, false, true, true}, Case{6, 1, false, false, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LoadLevel(c.level);
        Tap("Menus/Start");
        KillEnemies();
        // Set after the fight, so it replaces whatever count the level left behind and is in place
        // before continue is tapped.
        Int("Keys").SetValue(c.keys);
        // A gift that is due comes before the choice; "no thanks" lets it go.
        auto choice = [] {
            return Shown("Menus/Win/Plain/Continue") || Shown("Menus/Win/Multiplier/NoThanks");
        };
        // Which of these shows depends on the level and on the gift, so the wait accepts any of
        // them and the steps below clear what is in the way until plain continue is left.
        ASSERT_TRUE(Until([&] { return choice() || Shown("Menus/Win/Gift/Menus/Open/NoThanks"); }, 6));
        if (Shown("Menus/Win/Gift/Menus/Open/NoThanks")) Tap("Menus/Win/Gift/Menus/Open/NoThanks");
        ASSERT_TRUE(Until(choice, 6));
        if (Shown("Menus/Win/Multiplier/NoThanks")) Tap("Menus/Win/Multiplier/NoThanks");
        // Cleared just before the tap, so the message can only come from this continue; otherwise
        // the prompt of level 4 would still be found at level 5.
        log.Clear();
        Tap("Menus/Win/Plain/Continue");
        Frames(10);
        EXPECT_EQ(log.Contains(LogLevel::Info, "Rate us shown"), c.rateUs);
        EXPECT_EQ(shown(CHESTS), c.chests);
        if (c.chests) {
            // Two seconds with the chests open, enough to notice a next level that did not wait.
            Frames(120);
            EXPECT_EQ(Level(), "scenes/levels/Level" + std::to_string(c.level) + ".scene.json")
                << "waits for the chests";
            // Closing the menu directly stands for a player who is done with the chests; what
            // matters here is what follows.
            GameObject::Find("ChestsScreen")
                ->transform()
                .Find("Menus/Chests")
                ->gameObject()
                .GetComponent<quorvel::Runtime::UI::Menu>()
                ->Close();
            // The offer comes only after the chests have closed, so it gets a few frames before it
            // is checked.
            Frames(5);
        }
        EXPECT_EQ(shown(BONUS), c.bonus);
        if (c.bonus) {
            Frames(60);
            EXPECT_EQ(Level(), "scenes/levels/Level" + std::to_string(c.level) + ".scene.json")
                << "waits for the offer";
            TapOn(GameObject::Find("BonusLevelsScreen")
                      ->transform()
                      .Find("Menus/BonusLevels/NoThanks")
                      ->gameObject());
        }
        const std::string next = "scenes/levels/Level" + std::to_string(c.level + 1) + ".scene.json";
        // The level must change by itself from here; the next round then loads its own level on
        // top.
        ASSERT_TRUE(Until([&] { return Shown("Menus/Start") && Level() == next; }, 3));
    }
}

// A day that began while the game ran brings its daily bonus to the next level's start, once.
TEST_F(FlowGame, ANewDayOffersItsDailyBonusAtTheNextLevelsStart) {
    // The argument is added to the screen's path: "" asks for the bonus screen itself and "/Take"
    // for its button. Null unless the object is visible.
    auto daily = [](const std::string& path) -> GameObject* {
        Transform* t = GameObject::Find("DailyBonusScreen")->transform().Find("Menus/DailyBonus" + path);
        return t && t->gameObject().ActiveInHierarchy() ? &t->gameObject() : nullptr;
    };
    LoadLevel(2);
    Frames(5);
    EXPECT_EQ(daily(""), nullptr) << "nothing on the day of installing";
    // Only the clock changes while the game keeps running; the bonus is looked for after the next
    // level has loaded.
    Clock::SetNow(Clock::Now().AddDays(1));
    LoadLevel(3);
    Frames(5);
    ASSERT_NE(daily("/Take"), nullptr) << "the next day's bonus";
    const int coins = Int("Coins").Value();
    TapOn(*daily("/Take"));
    EXPECT_GT(Int("Coins").Value(), coins);
    // Taking the bonus also closes its screen.
    EXPECT_EQ(daily(""), nullptr);
    // Another level on the same day, to show that the offer follows the date and not the level.
    LoadLevel(4);
    Frames(5);
    EXPECT_EQ(daily(""), nullptr) << "taken for today";
}

// The loop's screens as a player sees them, at the phone's reference size and at half of it;
// with QUORVEL_WRITE_SCREENSHOTS set they are written to docs/screenshots.
TEST_F(FlowGame, Pictures) {
    // Stays empty as long as a window could be opened; otherwise it holds the reason for the skip
    // below.
    std::string why;
    auto shoot = [&](const std::string& name) {
        for (int scale : {1, 2}) {
            std::unique_ptr<Window> window;
            try {
                window = Window::OpenOffscreen(540 * scale, 960 * scale);
            } catch (const RenderError& e) {
                why = e.what();
                return;
            }
            // The screen size must match the window, and the frame after it lets the layout follow
            // before the picture is taken.
            Screen::SetSize(540 * scale, 960 * scale);
            SceneRenderer renderer(*engine, *window, false);
            ui::UiRenderer screens(renderer);
            Frames(1); // laid out for this size
            renderer.Render();
            Image picture = renderer.Capture();
            EXPECT_EQ(picture.Width(), 540 * scale);
            // Without the variable the pictures are still rendered and their width checked, but
            // nothing is written. With it, "level-win" gives level-win.png and level-win-1080.png.
            if (std::getenv("QUORVEL_WRITE_SCREENSHOTS"))
                picture.WritePng(std::string(QUORVEL_SOURCE_DIR) + "/docs/screenshots/" + name +
                                 (scale == 2 ? "-1080.png" : ".png"));
        }
        // The taps between the pictures are made at the default size again.
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    };
    shoot("level-start");
    // Has to be done here, since a skip inside the lambda would only leave the lambda. The first
    // picture decides for the whole test.
    if (!why.empty()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << why;
    LoadLevel(2);
    Tap("Menus/Start");
    KillEnemies();
    ASSERT_TRUE(Until([] { return Shown("Menus/Win/Multiplier/Video"); }, 3));
    Frames(40);
    shoot("level-win");
    Tap("Menus/Win/Multiplier/Video");
    ASSERT_TRUE(Until([] { return Shown("Menus/Win/Plain/Continue"); }, 3));
    shoot("level-win-paid");
    Tap("Menus/Win/Plain/Continue");
    ASSERT_TRUE(
        Until([] { return Shown("Menus/Start") && Level() == "scenes/levels/Level3.scene.json"; }, 3));
    Tap("Menus/Start");
    Hero().Die();
    ASSERT_TRUE(Until([] { return Shown("Menus/Revive"); }, 2));
    // Four seconds in, so the picture shows the countdown under way, well before it restarts the
    // level.
    Frames(60 * 4);
    shoot("level-revive");
    Tap("Menus/Revive/Video");
    // Alive is not enough: the next death, which leads to the lose screen, also waits for the
    // revive's invincibility to end.
    ASSERT_TRUE(Until([&] { return !Hero().Dead() && !Hero().Invincible(); }, 5));
    Hero().Die();
    ASSERT_TRUE(Until([] { return Shown("Menus/Lose"); }, 2));
    shoot("level-lose");
}

} // namespace
