/*
 * Checks four ways of keeping a single instance: assets driven by a scene's SOSInitializer,
 * settings assets that register on loading, a MonoSingleton claiming its slot in Awake, and a
 * ModularSingleton claimed through an identifier asset. The tests build competing candidates, then
 * look at who holds the slot and what happens to the loser. Frames are run in between because
 * start lists, updates and destruction take effect over a frame. The rule differs by kind: the
 * first claimant wins for the singletons, the last one loaded for settings.
 */
#include "tests/support/ContentFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "foundation/singletons/ModularSingleton.h"
#include "foundation/singletons/MonoSingleton.h"
#include "foundation/singletons/ProjectSettingsAsset.h"
#include "foundation/singletons/SOSingleton.h"

#include <string>

using namespace quorvel::Runtime;

namespace {

// Counts the calls made by its initializers and forwards to the base, which decides who holds the
// slot. The counters live on each asset, so Audio and Other can be told apart.
class AudioManager : public SOSingleton<AudioManager> {
public:
    int updates = 0, destructs = 0, wins = 0;
    bool Initialize() override {
        bool won = SOSingleton::Initialize();
        // Adds 1 for a claim that succeeded and 0 for a refused one.
        wins += won;
        return won;
    }
    void Update() override { ++updates; }
    bool Destruct() override {
        ++destructs;
        return SOSingleton::Destruct();
    }
};

class GameSettings : public ProjectSettingsAsset<GameSettings> {};

class ReviewPrompt : public MonoSingleton<ReviewPrompt> {
public:
    bool won = false;

protected:
    // The claim is made while the component is being added, so the order of creation decides the
    // winner.
    void Awake() override { won = ClaimSlot(); }
};

class Greeter : public engine::Asset {
public:
    int greetings = 0;
    void Greet() { ++greetings; }
};

} // namespace

QUORVEL_TYPE_NAMED(AudioManager, "TestAudioManager") {
    type.Base<quorvel::Runtime::SOSBase>();
}
QUORVEL_TYPE_NAMED(GameSettings, "TestGameSettings") {
    type.Base<quorvel::Runtime::ProjectSettingsAsset<>>();
}
// Greet is registered by name because the ModularSingleton's event refers to it as a string in
// JSON.
QUORVEL_TYPE_NAMED(Greeter, "TestGreeter") {
    type.Base<engine::Asset>().Method<&Greeter::Greet>("Greet");
}

namespace {

constexpr float FRAME = 0.02f;

class SingletonTest : public ContentFixture {
protected:
    void LoadInit(const std::string& objects, std::map<std::string, std::string> extra = {}) {
        // Both assets exist in every test that uses LoadInit, even when no list names them. These
        // keys overwrite equal ones passed in extra.
        extra["sos/Audio.asset.json"] = R"({"type": "TestAudioManager"})";
        extra["sos/Other.asset.json"] = R"({"type": "TestAudioManager"})";
        extra["scenes/Init.scene.json"] = "{\"objects\": [" + objects + "]}";
        UseContent(extra);
        // Drops whatever loading the content logged, so that later counts cover only the scene and
        // what follows.
        log.Clear();
        engine::SceneManager::LoadScene("scenes/Init.scene.json");
    }
    AudioManager& Audio() { return Find<AudioManager>("sos/Audio"); }
};

TEST_F(SingletonTest, SecondInitializerOfTheSameSingletonIsRefusedButStillTicksIt) {
    LoadInit(
        R"({"name": "A", "components": [{"type": "SOSInitializer", "fields": {"_awake": [{"$asset": "sos/Audio"}]}}]},
                {"name": "B", "components": [{"type": "SOSInitializer", "fields": {"_start": [{"$asset": "sos/Audio"}]}}]})");
    EXPECT_EQ(AudioManager::Instance(), &Audio());
    EXPECT_TRUE(log.Lines().empty()); // B's list waits for the scene start
    engine.Frame(FRAME);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "Scriptable Object Singleton of type TestAudioManager is already initialized"));
    EXPECT_EQ(Audio().wins, 1);
    // A and B both tick the asset once per frame, even though B's claim was refused: 2 updates
    // after one frame, 4 after two.
    EXPECT_EQ(Audio().updates, 2);
    engine.Frame(FRAME);
    EXPECT_EQ(Audio().updates, 4);
}

TEST_F(SingletonTest, AnotherAssetOfTheSameTypeIsRefusedTheSlot) {
    LoadInit(R"({"name": "A", "components": [{"type": "SOSInitializer", "fields": {
                   "_awake": [{"$asset": "sos/Audio"}, {"$asset": "sos/Other"}]}}]})");
    EXPECT_EQ(AudioManager::Instance(), &Audio());
    // The one line comes from Other being refused during the awake list; the explicit Initialize
    // below comes after this count.
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 1u);
    EXPECT_TRUE(Find<AudioManager>("sos/Other").Initialize() == false);
    // Destruct reports false for an asset that does not hold the slot and true for the holder.
    EXPECT_FALSE(Find<AudioManager>("sos/Other").Destruct());
    EXPECT_TRUE(Audio().Destruct());
    EXPECT_TRUE(AudioManager::Exists()); // the slot stays taken
}

TEST_F(SingletonTest, AnEmptyEntryStopsThatPass) {
    LoadInit(R"({"name": "A", "components": [{"type": "SOSInitializer", "fields": {
                   "_awake": [null, {"$asset": "sos/Audio"}]}}]})");
    // The null comes first in the list, so the pass ends with one error before it reaches Audio.
    EXPECT_FALSE(AudioManager::Exists());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(SingletonTest, DestroyingTheInitializerTearsItsSingletonsDown) {
    LoadInit(
        R"({"name": "A", "components": [{"type": "SOSInitializer", "fields": {"_awake": [{"$asset": "sos/Audio"}],
                   "_start": [{"$asset": "sos/Other"}]}}]})");
    // Lets the start list run, so that Other has been handed to the initializer before it is
    // destroyed.
    engine.Frame(FRAME);
    engine::Object::Destroy(engine::GameObject::Find("A"));
    engine.Frame(FRAME);
    EXPECT_EQ(Audio().destructs, 1);
    // Other never won the slot, yet it is torn down as well: both lists are covered, whoever holds
    // the slot.
    EXPECT_EQ(Find<AudioManager>("sos/Other").destructs, 1);
}

TEST_F(SingletonTest, SettingsAssetIsReachableOnceLoadedAndTheLastLoadedWins) {
    EXPECT_EQ(GameSettings::Get(), nullptr);
    auto& first = Make<GameSettings>("settings/A", R"({"type": "TestGameSettings"})");
    EXPECT_EQ(GameSettings::Get(), &first);
    auto& second = Make<GameSettings>("settings/B", R"({"type": "TestGameSettings"})");
    EXPECT_EQ(GameSettings::Get(), &second);
    EXPECT_TRUE(log.Lines().empty()); // registration is not logged as shipped
}

TEST_F(SingletonTest, MonoSingletonSlotFreesWhenItsHolderIsDestroyed) {
    auto& first = engine::GameObject::Create("Review").AddComponent<ReviewPrompt>();
    auto& duplicate = engine::GameObject::Create("Review 2").AddComponent<ReviewPrompt>();
    EXPECT_TRUE(first.won);
    // Read before the frame, since the duplicate's object is gone after it and the reference with
    // it.
    EXPECT_FALSE(duplicate.won);
    engine.Frame(FRAME);
    EXPECT_EQ(engine::GameObject::Find("Review 2"), nullptr);
    EXPECT_EQ(ReviewPrompt::Instance(), &first);

    engine::Object::Destroy(&first.gameObject());
    engine.Frame(FRAME);
    EXPECT_FALSE(ReviewPrompt::IsOnScene());
    auto& next = engine::GameObject::Create("Review 3").AddComponent<ReviewPrompt>();
    EXPECT_TRUE(next.won);
    EXPECT_EQ(ReviewPrompt::Instance(), &next);
}

TEST_F(SingletonTest, ModularSingletonClaimsItsIdentifierOnceAndAnnouncesIt) {
    // Both objects share this text and therefore the same identifier asset, which makes them
    // rivals for one slot.
    std::string singleton = R"({"type": "ModularSingleton", "fields": {"_persistent": true,
        "_identifier": {"$asset": "ids/Singletons#Ads"},
        "_onInitialize": [{"target": {"$asset": "data/Greeter"}, "method": "Greet"}]}})";
    LoadInit(
        R"({"name": "Ads", "components": [)" + singleton + R"(]}, {"name": "Ads 2", "components": [)" +
            singleton + "]}",
        {{"ids/Singletons.asset.json",
          R"({"type": "IdentifiersContainer", "children": [{"name": "Ads", "type": "SingletonIdentifier"}]})"},
         {"data/Greeter.asset.json", R"({"type": "TestGreeter"})"}});
    engine.Frame(FRAME);
    // Two components carry the event but only the winner fires it, so the count is 1 and not 2.
    EXPECT_EQ(Find<Greeter>("data/Greeter").greetings, 1);
    auto& id = Find<SingletonIdentifier>("ids/Singletons#Ads");
    auto* holder = dynamic_cast<ModularSingleton*>(id.instance.Get());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject().Name(), "Ads");
    // The _persistent flag has moved the winner out of the Init scene.
    EXPECT_EQ(holder->gameObject().scene(), engine::SceneManager::DontDestroyOnLoadScene());
    EXPECT_EQ(engine::GameObject::Find("Ads 2"), nullptr);
    engine::Object::Destroy(&holder->gameObject());
    engine.Frame(FRAME);
    // Destroying the holder clears the identifier, which leaves it free to be claimed again.
    EXPECT_TRUE(id.instance.Empty());
}

} // namespace
