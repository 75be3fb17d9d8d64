// The game state observer over the shipped characters and the real damage model: registration,
// the cleared order and its latch, the revive re-check, level start, restarts and the module calls.
#include "tests/game/characters/CharacterFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Haptics.h"
#include "foundation/assets/MissingReferenceError.h"
#include "game/characters/Enemy.h"
#include "game/characters/Player.h"
#include "game/level/GameStateObserver.h"
#include "game/level/GameStateObserverModule.h"
#include "scenes/WorldGraphManager.h"

#include <string>
#include <vector>

using namespace Game::Characters;
using Game::Scripts::Runtime::Level::GameStateObserver;
using quorvel::Runtime::EventObject;
using quorvel::Runtime::SceneManagement::WorldGraphManager;

namespace {

// Writes down every call the observer makes on it.
class RecordingModule : public Game::Scripts::Runtime::Level::GameStateObserverModule {
public:
    // Calls are kept in arrival order, so comparing the whole vector catches a missing, repeated
    // or misplaced step.
    std::vector<std::string> calls;
    void Init() override { calls.push_back("Init"); }
    void Destroy() override { calls.push_back("Destroy"); }
    void EarlySetup() override { calls.push_back("EarlySetup"); }
    void Setup() override { calls.push_back("Setup"); }
    void LateSetup() override { calls.push_back("LateSetup"); }
};

// Callbacks append short strings to one shared log, order, so a test can compare the complete
// sequence of events in a single check.
struct ObserverTest : chartest::CharacterFixture {
    EventObject<> cleared, started;
    // The shipped revive asset rather than a local event: invoking it brings a dead hero back and
    // also makes the observer look at the level again.
    EventObject<>& revived = Asset<EventObject<>>("characters/events/Revive");
    RecordingModule module;
    GameStateObserver* observer = nullptr;
    std::vector<std::string> order;

    ObserverTest() {
        Ground();
        auto& go = engine::GameObject::Create("Game State");
        // Kept inactive until the events and modules are set, so they are in place when activation
        // starts the component.
        go.SetActive(false);
        observer = &go.AddComponent<GameStateObserver>();
        observer->SetEvents(&cleared, &started, &revived);
        observer->SetModules({&module});
        go.SetActive(true);
        // The haptic record is static and would otherwise carry over from an earlier test into
        // WinHaptics.
        engine::Haptics::ClearRecord();
        // The latch is read at the moment of the call, so the logged text tells whether
        // levelCleared was already set when the observer got here.
        observer->beforeLevelCleared.Add(
            [this] { order.push_back(GameStateObserver::levelCleared ? "before (latched)" : "before"); });
        observer->onPlayerDeath.Add([this] { order.push_back("player death"); });
        // clearedCallback is declared further down, but default member initialisers run before the
        // constructor body, so it is ready to bind.
        cleared.BindEvent(clearedCallback);
    }

    quorvel::Runtime::Callback<> clearedCallback{[this] {
        // The suffixes record what had already happened when the event fired. A plain "cleared
        // (latched)" means the latch was set and no win haptic had played yet.
        order.push_back(std::string("cleared") + (GameStateObserver::levelCleared ? " (latched)" : "") +
                        (WinHaptics() ? " after haptic" : ""));
    }};
    // Deaths vibrate too; the level's own haptic is the win pattern.
    static size_t WinHaptics() {
        size_t n = 0;
        for (const engine::HapticCall& call : engine::Haptics::Played())
            n += call.pattern == engine::HapticPattern::Success;
        return n;
    }

    Character& Hero(float x = 0) { return Spawn("characters/prefabs/Hero", {x, 0, 0}); }
    Character& Foe(float x) { return Spawn("characters/prefabs/Enemy", {x, 0, 0}); }
    static bool Invincible(Character& c) { return Damagable(c).Invincible(); }
};

// Four characters register, two of them enemies. The first enemy death must change nothing, and
// the second must run the whole clearing sequence.
TEST_F(ObserverTest, TheLastEnemyDyingWithThePlayerAliveClearsTheLevelOnceInOrder) {
    Character& hero = Hero();
    Character& first = Foe(3);
    Character& second = Foe(-3);
    Character& hostage = Spawn("characters/prefabs/Hostage", {0, 0, 3});
    engine.Frame(STEP);
    ASSERT_EQ(observer->AllCharacters().size(), 4u);
    EXPECT_EQ(observer->Enemies().size(), 2u);
    EXPECT_EQ(observer->Hostages().size(), 1u);
    EXPECT_EQ(observer->PlayerEntity(), dynamic_cast<Player*>(hero.Entity()));

    std::vector<Character*> deaths;
    // The list is held by reference and keeps growing, so it has to be compared with the two
    // enemies before the hostage dies further down.
    observer->onCharacterDeath.Add([&](const DamageResult& r) {
        Character* c = nullptr;
        if (r.TryGetCharacter(c)) deaths.push_back(c);
    });
    Damagable(first).Die();
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(GameStateObserver::levelCleared);
    Damagable(second).Die();
    // The exact strings fix the order: beforeLevelCleared runs unlatched, the latch is set, then
    // the event fires. No "after haptic" suffix appears, so the single win haptic counted below
    // came after the event.
    EXPECT_EQ(order, (std::vector<std::string>{"before", "cleared (latched)"}));
    EXPECT_TRUE(GameStateObserver::levelCleared);
    EXPECT_EQ(WinHaptics(), 1u);
    EXPECT_TRUE(Invincible(hero)); // the hero heard it last: its win pose
    // Dead characters leave the list: 4 registered minus 2 enemies leaves the hero and the
    // hostage.
    EXPECT_EQ(observer->AllCharacters().size(), 2u);
    EXPECT_EQ(deaths, (std::vector<Character*>{&first, &second}));

    // Nothing clears it again: a hostage's death, a revive.
    Damagable(hostage).Die();
    // A revive starts a delayed check, so the second of play that follows is long enough for a
    // wrong second clear to show up.
    revived.Invoke();
    Run(1.0f);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(WinHaptics(), 1u);
}

TEST_F(ObserverTest, AfterThePlayerDiedTheLevelClearsHalfASecondAfterTheRevive) {
    Character& hero = Hero();
    Character& foe = Foe(3);
    engine.Frame(STEP);
    // The hero has to die first. With the hero still alive, the foe's death would clear the level
    // at once.
    Damagable(hero).Die();
    Damagable(foe).Die();
    EXPECT_EQ(order, std::vector<std::string>{"player death"});
    EXPECT_FALSE(GameStateObserver::levelCleared);

    revived.Invoke();
    EXPECT_FALSE(Damagable(hero).Dead());
    // These two runs bracket the half-second delay: nothing at 0.45 s, cleared by 0.55 s.
    Run(0.45f);
    EXPECT_FALSE(GameStateObserver::levelCleared);
    Run(0.1f);
    EXPECT_TRUE(GameStateObserver::levelCleared);
    EXPECT_EQ(order, (std::vector<std::string>{"player death", "before", "cleared (latched)"}));
}

TEST_F(ObserverTest, AnEnemyOfTheLevelBeingReplacedDoesNotClearTheNextOne) {
    Hero();
    Character& old = Foe(3);
    engine.Frame(STEP);
    // This empties the observer's lists while the old enemy's object still exists, which is the
    // overlap between two levels that the test needs.
    WorldGraphManager::beforeLevelLoad.Invoke();
    // With a living player registered again, the old enemy's death would clear the level if that
    // enemy still counted.
    Hero(10);
    engine.Frame(STEP);
    Damagable(old).Die(); // its scene has not gone yet; the next level's hero is already there
    EXPECT_FALSE(GameStateObserver::levelCleared);
    Character& next = Foe(13);
    engine.Frame(STEP);
    // One enemy means the old one did not come back into the list. Killing this one then shows
    // that the new level can still be cleared.
    EXPECT_EQ(observer->Enemies().size(), 1u);
    Damagable(next).Die();
    EXPECT_TRUE(GameStateObserver::levelCleared);
}

// Having no living enemies is true here from the first frame, so neither the start event nor a
// second of play may take that for a win.
TEST_F(ObserverTest, ALevelWithoutEnemiesIsNotClearedByPlaying) {
    Hero();
    engine.Frame(STEP);
    started.Invoke();
    Run(1.0f);
    EXPECT_FALSE(GameStateObserver::levelCleared);
    EXPECT_TRUE(order.empty());
}

TEST_F(ObserverTest, TheFirstPlayerStaysTheLevelsPlayer) {
    Character& first = Hero(0);
    Character& second = Hero(2);
    engine.Frame(STEP);
    EXPECT_EQ(observer->PlayerEntity(), dynamic_cast<Player*>(first.Entity()));
    // The second hero is still tracked as a character; it just does not replace the player already
    // held.
    EXPECT_EQ(observer->AllCharacters().size(), 2u);
    (void)second;
}

TEST_F(ObserverTest, ALevelWithoutAPlayerIsReportedOnceAndNeverCleared) {
    Character& a = Foe(3);
    Character& b = Foe(-3);
    engine.Frame(STEP);
    Damagable(a).Die();
    Damagable(b).Die();
    // Two deaths and a revive give the observer several occasions to notice the missing player,
    // yet the error is expected once.
    revived.Invoke();
    Run(1.0f);
    EXPECT_FALSE(GameStateObserver::levelCleared);
    EXPECT_TRUE(order.empty());
    // Compared as a whole line at error level, so a change to the observer's wording has to be
    // made here too.
    const std::string line = "The level " + engine::SceneManager::GetActiveScene().Name() +
                             " has no player, so it can never be cleared";
    size_t lines = 0;
    for (const auto& l : log.Lines())
        lines += l.level == engine::LogLevel::Error && l.message == line ? 1 : 0;
    EXPECT_EQ(lines, 1u);
}

TEST_F(ObserverTest, ClearingWithoutALevelClearedEventFailsWithItsName) {
    Hero();
    engine.Frame(STEP);
    // Taken away after setup, so the missing event is first noticed when the level is being
    // cleared.
    observer->SetEvents(nullptr, &started, &revived);
    try {
        // Called directly, without waiting for a death, so the exception reaches this try block.
        observer->ValidateLevelCleared();
        FAIL() << "no error";
    } catch (const quorvel::Runtime::MissingReferenceError& e) {
        // The name in the message is the one given to the object in the fixture's constructor.
        EXPECT_STREQ(e.what(), "The game state observer Game State has no level-cleared event");
    }
    // The error comes before the win haptic, so a failed clear does not vibrate.
    EXPECT_EQ(WinHaptics(), 0u);
}

TEST_F(ObserverTest, LevelStartReachesEveryRoleAndNamesTheBrokenOnes) {
    Character& hero = Hero();
    Character& foe = Foe(3);
    // A Character with no entity beside it; it registers all the same, which is why three are
    // expected.
    auto& bare = engine::GameObject::Create("Bare").AddComponent<Character>();
    engine.Frame(STEP);
    ASSERT_EQ(observer->AllCharacters().size(), 3u);
    int heard = 0;
    hero.Entity()->onLevelStart.Add([&] { ++heard; });
    // Destroyed outright instead of killed, so the start event meets a null character in the list.
    engine::Object::DestroyImmediate(&foe.gameObject());
    started.Invoke();
    // The two broken characters are logged and do not keep the hero from hearing the start.
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Character for some reason is null!"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Character is missing entity for some reason!"));
    (void)bare;
}

TEST_F(ObserverTest, ModulesHearEveryStepAndAReloadResetsTheLevel) {
    Hero();
    Foe(3);
    engine.Frame(STEP);
    EXPECT_EQ(module.calls, std::vector<std::string>{"Init"});

    int restarts = 0;
    observer->beforeLevelRestart.Add([&] { ++restarts; });
    WorldGraphManager::beforeLevelReload.Invoke();
    EXPECT_EQ(restarts, 1);
    WorldGraphManager::beforeLevelLoad.Invoke();
    EXPECT_TRUE(observer->AllCharacters().empty());
    EXPECT_TRUE(observer->Enemies().empty());
    EXPECT_EQ(observer->PlayerEntity(), nullptr);
    // EarlySetup and Setup have both run by the time this call returns, while LateSetup waits for
    // the frames below.
    WorldGraphManager::afterLevelLoad.Invoke();
    EXPECT_EQ(module.calls, (std::vector<std::string>{"Init", "EarlySetup", "Setup"}));
    engine.Frame(STEP);
    // A second frame shows that LateSetup does not repeat.
    engine.Frame(STEP);
    EXPECT_EQ(module.calls, (std::vector<std::string>{"Init", "EarlySetup", "Setup", "LateSetup"}));

    engine::Object::DestroyImmediate(&observer->gameObject());
    EXPECT_EQ(module.calls.back(), "Destroy");
    WorldGraphManager::beforeLevelLoad.Invoke(); // no longer heard
    // Init, three setup steps and Destroy make 5. The manager's events are static and outlive the
    // observer, so it must have let go of them when destroyed.
    EXPECT_EQ(module.calls.size(), 5u);
}

} // namespace
