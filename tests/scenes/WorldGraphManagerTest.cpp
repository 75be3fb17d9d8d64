// The level loader against the real engine, frame by frame: the first level, the road of one
// load with its notifications, completion, next level, reload and refused loads.
#include "SceneFixture.h"

#include "foundation/data/IntObject.h"
#include "foundation/data/StringObject.h"
#include "foundation/events/EventObject.h"
#include "scenes/SceneManagerCore.h"
#include "scenes/WorldGraphManager.h"

#include <gtest/gtest.h>

#include <ostream>

namespace scenetest {
namespace {

using namespace quorvel::Runtime;
using namespace quorvel::Runtime::SceneManagement;

// Writes every level notification to the journal: static callbacks as "static <name>",
// event objects as "event <name>".
class Notifications {
public:
    explicit Notifications(const engine::AssetDatabase& db) {
        Watch(WorldGraphManager::beforeLevelLoad, "static beforeLevelLoad");
        Watch(WorldGraphManager::afterLevelLoad, "static afterLevelLoad");
        Watch(WorldGraphManager::beforeLevelReload, "static beforeLevelReload");
        Watch(WorldGraphManager::beforeLevelCompletion, "static beforeLevelCompletion");
        Watch(WorldGraphManager::afterLevelCompletion, "static afterLevelCompletion");
        for (const char* e :
             {"BeforeLoad", "AfterLoad", "BeforeRestart", "BeforeCompletion", "AfterCompletion"}) {
            EventObject<>* object = db.Find<EventObject<>>(std::string("events/Flow#") + e);
            // The callback goes into the list before it is bound, so the one bound is the one the
            // destructor later hands to UnbindEvent.
            _objects.push_back(
                {object, Callback<>([name = std::string("event ") + e] { Journal().push_back(name); })});
            object->BindEvent(_objects.back().second);
        }
    }
    // The static events outlive the test, so a subscription left behind would go on writing to the
    // journal in later tests of the same program.
    ~Notifications() {
        for (auto& [event, token] : _statics)
            event->Remove(token);
        for (auto& [object, callback] : _objects)
            object->UnbindEvent(callback);
    }

private:
    void Watch(engine::Event<>& event, std::string name) {
        _statics.push_back({&event, event.Add([name] { Journal().push_back(name); })});
    }
    std::vector<std::pair<engine::Event<>*, uint64_t>> _statics;
    std::vector<std::pair<EventObject<>*, Callback<>>> _objects;
};

// Reads the level data assets and steps the engine for the tests below. Current is the level last
// asked for, Next the one to resume with, and Completed the number of completions.
class LevelTest : public SceneTest {
protected:
    std::string Value(const char* name) const {
        return Asset<StringObject>(std::string("data/Level#") + name)->Value();
    }
    int Completed() const { return Asset<IntObject>("data/Level#Completed")->Value(); }
    static std::string Guid(const std::string& level) { return "guid-" + level; }
    // Boots and plays until the first level is in.
    void BootToFirstLevel(const WorldOptions& options = {}) {
        Boot(options);
        // The first frame asks for the level and the second brings its scene in. The assertion
        // below only leaves this helper on failure, not the calling test.
        Frames(2);
        ASSERT_FALSE(Levels().IsLoading());
    }
    // Loads the next level and waits until it is in (unload, then load: two frames).
    void Next() {
        // Goes by the graph connection of the loaded level, not by the saved Next value: with L1
        // in and Next still guid-L1, it loads L2.
        Levels().LoadNextLevel();
        Frames(2);
        ASSERT_FALSE(Levels().IsLoading());
    }
};

struct EntryCase {
    const char* name;
    const char* openAtStart; // a level scene already open when the program starts, or null
    const char* savedNext;
    const char* expected;
    // ctest lists a case by its name, not a dump of its bytes.
    friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }
};

class EntryLevelTest : public LevelTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(EntryLevelTest, TheFirstLevelIsAnOpenLevelElseTheSavedOneElseTheEntry) {
    const EntryCase& c = GetParam();
    WorldOptions options;
    options.savedNextGUID = c.savedNext;
    WriteLevelWorld(content, options);
    Load();
    // An open level goes in first and Init is then added beside it; a single load of Init would
    // put the level out and leave nothing to find.
    if (c.openAtStart) engine::SceneManager::LoadScene(ScenePath(c.openAtStart));
    engine::SceneManager::LoadScene(ScenePath("Init"), c.openAtStart ? engine::LoadSceneMode::Additive
                                                                     : engine::LoadSceneMode::Single);
    // With a level open the choice is made at once, so L2 is known before any frame. The other
    // cases get their entry level within the frame that follows.
    EXPECT_EQ(Levels().EntryLevel(), c.openAtStart ? Handle(c.openAtStart) : nullptr)
        << "chosen before start scenes load";
    Frames(1);
    EXPECT_EQ(Levels().EntryLevel(), Handle(c.expected));
    EXPECT_EQ(LoadedLevelName(), "none") << "the level scene loads on the next frame";
    EXPECT_EQ(Value("Current"), Guid(c.expected)) << "remembered as soon as its load is requested";
    Frames(1);
    EXPECT_EQ(LoadedLevelName(), c.expected);
    // Loading a level overwrites the saved value: a start with guid-elsewhere ends with guid-L1
    // here.
    EXPECT_EQ(Value("Next"), Guid(c.expected));
    ASSERT_TRUE(WorldGraphManager::LoadedScene());
    EXPECT_EQ(engine::SceneManager::GetActiveScene(), *WorldGraphManager::LoadedScene());
    EXPECT_TRUE(Handle(c.expected)->Context()->Active());
}

// Each source is tried against a weaker one: the open L2 beats the saved guid-L3, guid-L3 beats
// the entry L1, and guid-elsewhere matches no level and gives way to L1.
INSTANTIATE_TEST_SUITE_P(Launches, EntryLevelTest,
                         testing::Values(EntryCase{"OpenLevelScene", "L2", "guid-L3", "L2"},
                                         EntryCase{"SavedNextInGraph", nullptr, "guid-L3", "L3"},
                                         EntryCase{"SavedNextNotInGraph", nullptr, "guid-elsewhere", "L1"},
                                         EntryCase{"FirstLaunch", nullptr, "", "L1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTest, NoEntryLevelAndNoGraphUseLoadNothing) {
    WorldOptions inert;
    inert.useGraph = false;
    inert.currentGraph = false; // not needed when the graph is not used
    Boot(inert);
    Frames(3);
    EXPECT_EQ(LoadedLevelName(), "none");
    EXPECT_EQ(Levels().Resolver(), nullptr);
    EXPECT_FALSE(log.Count(engine::LogLevel::Error));
}

TEST_F(LevelTest, ALoadAnnouncesItselfAroundTheSceneSwapAndEndsWhenTheEngineIsDone) {
    Boot();
    Notifications notifications(*db);
    std::vector<std::string> atAfterLoad;
    // Records the state as a listener sees it, from inside the notification, which cannot be
    // checked once the frame is over.
    uint64_t token = WorldGraphManager::afterLevelLoad.Add([&] {
        atAfterLoad.push_back(LoadedLevelName() + " active=" + engine::SceneManager::GetActiveScene().Name() +
                              " loading=" + std::to_string(Levels().IsLoading()) +
                              " current=" + Value("Current"));
    });
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"probe After@1 start-loaded", "static beforeLevelLoad",
                                                   "event BeforeLoad"}));
    Frames(1);
    // The order turns round: static callback before event object ahead of the load, event object
    // before static callback after it.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"probe After@1 start-loaded", "static beforeLevelLoad",
                                        "event BeforeLoad", "event AfterLoad", "static afterLevelLoad"}));
    // The load still counts as running inside the notification, and IsLoading turns false only
    // after it.
    EXPECT_EQ(atAfterLoad, (std::vector<std::string>{"L1 active=L1 loading=1 current=guid-L1"}));
    EXPECT_FALSE(Levels().IsLoading());

    // The next level: the old scene goes first (the old handle is still named meanwhile).
    engine::Scene l1 = *WorldGraphManager::LoadedScene();
    Journal().clear();
    Levels().LoadNextLevel();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"static beforeLevelLoad", "event BeforeLoad"}));
    // The frame between unload and load: L1 is out, no level scene is in, yet Current already
    // names L2.
    Frames(1);
    EXPECT_FALSE(l1.IsValid());
    EXPECT_FALSE(WorldGraphManager::LoadedScene());
    EXPECT_EQ(LoadedLevelName(), "L1");
    EXPECT_FALSE(Handle("L1")->Context()->Active()) << "the engine made another scene active";
    EXPECT_EQ(Value("Current"), Guid("L2"));
    Frames(1);
    EXPECT_EQ(LoadedLevelName(), "L2");
    EXPECT_TRUE(Handle("L2")->Context()->Active());
    EXPECT_EQ(atAfterLoad.back(), "L2 active=L2 loading=1 current=guid-L2");
    // The callback refers to locals of this test, so it must leave the static event before they
    // go.
    WorldGraphManager::afterLevelLoad.Remove(token);
}

TEST_F(LevelTest, CompletingCountsAndNamesTheNextLevelWithoutLoadingIt) {
    BootToFirstLevel();
    Notifications notifications(*db);
    std::vector<int> countsSeen;
    uint64_t before =
        WorldGraphManager::beforeLevelCompletion.Add([&] { countsSeen.push_back(Completed()); });
    uint64_t after = WorldGraphManager::afterLevelCompletion.Add([&] { countsSeen.push_back(Completed()); });
    Journal().clear();
    Levels().CompleteLevel();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"static beforeLevelCompletion", "event BeforeCompletion",
                                                   "static afterLevelCompletion", "event AfterCompletion"}));
    // The count goes up between the two notifications, so listeners of the first still see 0 and
    // those of the second see 1.
    EXPECT_EQ(countsSeen, (std::vector<int>{0, 1}));
    EXPECT_EQ(Value("Next"), Guid("L2"));
    EXPECT_EQ(Value("Current"), Guid("L1"));
    EXPECT_FALSE(Levels().IsLoading());
    EXPECT_EQ(LoadedLevelName(), "L1");

    // Through the chain and around: the last level leads back to the first.
    struct Step {
        const char* level;
        const char* next;
    } steps[] = {{"L2", "L3"}, {"L3", "L1"}, {"L1", "L2"}};
    // L1 was completed above. The rows then load and complete L2, L3 and L1, which takes the count
    // to 2, 3 and 4 and Next to L3, L1 and L2.
    int completed = 1;
    for (const Step& s : steps) {
        Next();
        EXPECT_EQ(LoadedLevelName(), s.level);
        EXPECT_EQ(Value("Current"), Guid(s.level));
        EXPECT_EQ(Value("Next"), Guid(s.level)) << "loading a level makes it the one to resume";
        Levels().CompleteLevel();
        EXPECT_EQ(Completed(), ++completed);
        EXPECT_EQ(Value("Next"), Guid(s.next));
    }
    WorldGraphManager::beforeLevelCompletion.Remove(before);
    WorldGraphManager::afterLevelCompletion.Remove(after);
}

TEST_F(LevelTest, ALevelWithoutAConnectionCountsButKeepsTheNextLevelAndHasNoNext) {
    BootToFirstLevel();
    ASSERT_TRUE(Levels().LoadLevel(Handle("Dead")));
    Frames(2);
    ASSERT_EQ(LoadedLevelName(), "Dead");
    Levels().CompleteLevel();
    EXPECT_EQ(Completed(), 1);
    // Loading had already set Next to guid-Dead; completing finds no connection and leaves it
    // there.
    EXPECT_EQ(Value("Next"), Guid("Dead"));
    Notifications notifications(*db);
    Journal().clear();
    // Without a connection the call ends before any notification, so listeners are not told of a
    // load that will not come.
    Levels().LoadNextLevel();
    EXPECT_FALSE(Levels().IsLoading());
    EXPECT_TRUE(Journal().empty());
}

TEST_F(LevelTest, AReplacedCompletionActionDecidesWhatIsRecorded) {
    BootToFirstLevel();
    std::vector<std::string> calls;
    // Takes the place of the default recording, so the completion count stays 0. References arrive
    // by value, so the 100 written here does not reach the manager's own set.
    Levels().levelCompletionAction = [&](WorldGraphResolver* resolver, SceneHandle* loaded,
                                         WorldGraphManager::References references) {
        calls.push_back(loaded->Name() + (resolver == Levels().Resolver() ? " resolver" : " other"));
        references.completedLevelsCount = VariableRef<int32_t>(100); // a copy: not kept
    };
    Levels().CompleteLevel();
    EXPECT_EQ(calls, (std::vector<std::string>{"L1 resolver"}));
    EXPECT_EQ(Completed(), 0);
    EXPECT_EQ(Levels().GetReferences().completedLevelsCount.GetReferenceType(), ReferenceType::DataObject);
    // With no action set, completing leaves Next at guid-L1, where the default would have moved it
    // to guid-L2.
    Levels().levelCompletionAction = nullptr;
    Levels().CompleteLevel();
    EXPECT_EQ(Value("Next"), Guid("L1"));
}

TEST_F(LevelTest, ReloadAnnouncesItselfEvenWhenTheLoadIsRefused) {
    Boot();
    Notifications notifications(*db);
    Journal().clear();
    Levels().ReloadLevel();
    Frames(1);
    Levels().ReloadLevel(); // the first level is loading but not in yet
    EXPECT_EQ(Journal(), (std::vector<std::string>{"probe After@1 start-loaded", "static beforeLevelLoad",
                                                   "event BeforeLoad"}))
        << "no level loaded: nothing is raised";
    Frames(1);

    // L2 is now loading but no frame has passed, so L1 is still the loaded level. The reload is
    // therefore raised for L1 and then refused, as the message with the L1 path shows.
    Levels().LoadNextLevel();
    Journal().clear();
    log.Clear();
    Levels().ReloadLevel();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"static beforeLevelReload", "event BeforeRestart"}));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info,
                     "Level scenes/L1.scene.json cannot be loaded, due to another loading operation"));
    Frames(2);
    EXPECT_EQ(LoadedLevelName(), "L2") << "the running load went on";

    engine::Scene before = *WorldGraphManager::LoadedScene();
    Levels().ReloadLevel();
    Frames(2);
    EXPECT_EQ(LoadedLevelName(), "L2");
    EXPECT_NE(*WorldGraphManager::LoadedScene(), before) << "a fresh copy of the level";
    EXPECT_FALSE(before.IsValid());
    // A fourth scene would mean that the old copy of L2 had stayed open beside the new one.
    EXPECT_EQ(engine::SceneManager::SceneCount(), 3) << "init, start and the one level";
}

TEST_F(LevelTest, ASecondLoadInTheSameFrameIsRefusedWithTheMessage) {
    BootToFirstLevel();
    log.Clear();
    EXPECT_TRUE(Levels().LoadLevel(Handle("L2")));
    EXPECT_FALSE(Levels().LoadLevel(Handle("L3")));
    // The accepted load writes no line, so the refusal is the only one. The check must stop the
    // test, since index 0 is read next.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].message,
              "Level scenes/L3.scene.json cannot be loaded, due to another loading operation");
    Frames(2);
    EXPECT_EQ(LoadedLevelName(), "L2");
    EXPECT_FALSE(engine::SceneManager::GetSceneByPath(ScenePath("L3")).IsValid());
}

TEST_F(LevelTest, ALoadAskedForWhileTheLevelIsAnnouncedIsRefused) {
    Boot();
    // Starts as true so that the test also fails if the callback is never run.
    bool accepted = true;
    uint64_t token =
        WorldGraphManager::afterLevelLoad.Add([&] { accepted = Levels().LoadLevel(Handle("L3")); });
    Frames(2);
    WorldGraphManager::afterLevelLoad.Remove(token);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info,
                     "Level scenes/L3.scene.json cannot be loaded, due to another loading operation"));
    EXPECT_TRUE(Levels().LoadLevel(Handle("L3"))) << "once the load has ended";
}

} // namespace
} // namespace scenetest
