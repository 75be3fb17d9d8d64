// The scene manager's start-up across frames, its modules, and SceneManager::Core: load
// callbacks, the active scene and its context, scene paths.
#include "SceneFixture.h"

#include "scenes/SceneContext.h"
#include "scenes/SceneFlowTrace.h"
#include "scenes/SceneManagementError.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneManagerCore.h"

#include <gtest/gtest.h>

#include <ostream>

namespace scenetest {
namespace {

using namespace quorvel::Runtime::SceneManagement;
using Core = SceneManager::Core;

// Checks the start-up of the scene manager and the static scene functions in Core. Start-up tests
// boot the level world and read the journal that the probe module writes, where the number after
// '@' follows the frames run so far. Core tests load the Start scene without a manager and call
// Core::Init and Core::Destruct themselves, so that load callbacks and context switches can be
// watched alone. Both kinds compare the exact order of journal entries, so they clear the journal
// after any preparation that writes to it.
SceneManager& Manager() {
    auto* m = engine::GameObject::FindObjectOfType<SceneManager>();
    EXPECT_NE(m, nullptr);
    return *m;
}

class SceneManagerTest : public SceneTest {};

// One way of setting the init graph, with the number of start scenes it should yield and the text
// that should end the probe's After entry.
struct StartUpCase {
    const char* name;
    WorldOptions::Init initGraph;
    size_t startScenes;
    const char* afterState;
    // ctest lists a case by its name, not a dump of its bytes.
    friend void PrintTo(const StartUpCase& c, std::ostream* os) { *os << c.name; }
};

class StartUpTest : public SceneTest, public testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUpTest, ModulesHearOfTheStartScenesOneFrameAfterTheyWereLoaded) {
    const StartUpCase& c = GetParam();
    WorldOptions options;
    options.initGraph = c.initGraph;
    Boot(options);
    // The inactive "Hidden" module is never found.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"probe Init@0",
                                                   "probe Before@0 [scenes/Init.scene.json] start-missing"}));
    EXPECT_EQ(Manager().StartScenes().size(), c.startScenes);
    // Probe and Levels make two.
    EXPECT_EQ(Manager().ModuleCount(), 2u);
    EXPECT_EQ(engine::SceneManager::GetSceneByPath(ScenePath("Start")).IsLoaded(), c.startScenes == 1)
        << "start scenes load at once";
    Frames(1);
    // Stops the test here if the entry was not written, because the next line reads index 2.
    ASSERT_EQ(Journal().size(), 3u);
    EXPECT_EQ(Journal()[2], std::string("probe After@1") + c.afterState);
    // A further frame must add nothing: After is announced once, not on each frame.
    Frames(1);
    EXPECT_EQ(Journal().size(), 3u) << "start-up ends after one frame";
}

INSTANTIATE_TEST_SUITE_P(
    InitGraphs, StartUpTest,
    testing::Values(StartUpCase{"StartScene", WorldOptions::Init::StartScene, 1, " start-loaded"},
                    StartUpCase{"InitOnly", WorldOptions::Init::InitOnly, 0, " start-missing"},
                    StartUpCase{"Unset", WorldOptions::Init::Unset, 0, " start-missing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneManagerTest, ModulesAreFoundUnderTheManagerInHierarchyOrder) {
    Boot();
    ProbeModule* probe = nullptr;
    ASSERT_TRUE(Manager().TryGetModule(probe));
    EXPECT_EQ(probe->gameObject().Name(), "Probe");
    EXPECT_EQ(probe->Manager(), &Manager());
    WorldGraphManager* levels = nullptr;
    ASSERT_TRUE(Manager().TryGetModule(levels));
    EXPECT_EQ(levels->gameObject().Name(), "Levels");
    // This type is not placed in the scene, so the lookup must return false and leave the pointer
    // null.
    SceneFlowTrace* trace = nullptr;
    EXPECT_FALSE(Manager().TryGetModule(trace));
    EXPECT_EQ(trace, nullptr);
}

TEST_F(SceneManagerTest, ScenesOpenAtTheFirstStartUpAreKeptForLaterManagers) {
    WriteLevelWorld(content, {});
    Load();
    // L2 is opened first and the init scene added to it, so the capture holds two paths in the
    // order of loading.
    engine::SceneManager::LoadScene(ScenePath("L2"));
    engine::SceneManager::LoadScene(ScenePath("Init"), engine::LoadSceneMode::Additive);
    const std::vector<std::string> first = {"scenes/L2.scene.json", "scenes/Init.scene.json"};
    EXPECT_EQ(SceneManager::InitiallyLoadedScenesPaths(), first);
    // Lets the first start-up finish and brings the frame number to 3, which the later entry
    // "Before@3" shows.
    Frames(3);
    Journal().clear();
    // A second init scene makes a second manager: it is handed the first capture.
    engine::SceneManager::LoadScene(ScenePath("Init"), engine::LoadSceneMode::Additive);
    ASSERT_EQ(Journal().size(), 2u);
    // By now Start is open as well, as "start-loaded" says, yet it is not in the list. This proves
    // that the second manager got the stored paths and not a new capture.
    EXPECT_EQ(Journal()[1], "probe Before@3 [scenes/L2.scene.json,scenes/Init.scene.json] start-loaded");
    EXPECT_EQ(SceneManager::InitiallyLoadedScenesPaths(), first);
}

TEST_F(SceneManagerTest, AStartSceneWithoutAHandleIsASetUpErrorNotACrash) {
    Boot();
    // The valid handle comes first on purpose. If the list were loaded as it is checked, L1 would
    // be open when the empty one is reached; the whole list has to be checked before anything
    // loads.
    const std::vector<engine::Ref<SceneHandle>> handles = {engine::Ref<SceneHandle>(Handle("L1")),
                                                           engine::Ref<SceneHandle>()};
    try {
        Core::LoadScenesAdditive(handles);
        ADD_FAILURE() << "loaded";
    } catch (const SceneManagementError& e) {
        EXPECT_NE(std::string(e.what()).find("has no scene handle"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(engine::SceneManager::GetSceneByPath(ScenePath("L1")).IsLoaded()) << "nothing half-loaded";
}

TEST_F(SceneManagerTest, AFailingModuleStopsStartUp) {
    WorldOptions options;
    // Without a current graph the level module cannot start.
    options.currentGraph = false;
    Boot(options);
    Frames(3);
    EXPECT_TRUE(HasLineContaining(engine::LogLevel::Error, "Assign current graph in project settings."));
    // The probe stands before the failing module, so its Init has run. Neither Before nor After
    // follows, even after three frames, and the Start scene was never opened.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"probe Init@0"}));
    EXPECT_FALSE(engine::SceneManager::GetSceneByPath(ScenePath("Start")).IsValid());
    EXPECT_EQ(WorldGraphManager::LoadedLevelHandle(), nullptr);
}

// Runs Core without a scene manager: Start is the one open scene and the active one, and its
// handle has no context. Init follows loading, and Destruct in TearDown undoes its hooks so they
// do not reach the next test.
class SceneCoreTest : public SceneTest {
protected:
    void SetUp() override {
        WriteLevelWorld(content, {});
        Load();
        start = engine::SceneManager::LoadScene(ScenePath("Start"));
        Core::Init();
        // From here on, context changes of these two levels go to the journal, so tests see the
        // order of switching and not just the final state.
        for (const char* level : {"L1", "L2"})
            Handle(level)->Context()->onContextChange.Add(
                [level](bool on) { Journal().push_back(std::string(level) + (on ? " on" : " off")); });
    }
    void TearDown() override { Core::Destruct(); }

    // An empty behaviour, needed because routines are started on a component.
    struct Host : engine::Behaviour {};
    // Both parameters are taken by value: the coroutine is suspended across frames, and references
    // to the caller's temporaries would dangle by the time it resumes.
    static engine::Routine Tracked(std::string name, engine::Routine inner) {
        co_await std::move(inner);
        Journal().push_back(name + " resumed");
    }

    engine::Scene start;
};

TEST_F(SceneCoreTest, LoadCallbacksForOnePathRunOnceInOrderBeforeTheLoadsResume) {
    Host& host = engine::GameObject::Create("Host").AddComponent<Host>();
    std::vector<engine::Scene> seen;
    auto callback = [&seen](const char* name) {
        // The name is copied into the returned lambda because the outer parameter is gone once the
        // outer call returns. The list can be held by reference, since the loads finish within the
        // test.
        return [&seen, name](engine::Scene scene, engine::LoadSceneMode mode) {
            seen.push_back(scene);
            Journal().push_back(std::string(name) +
                                (mode == engine::LoadSceneMode::Additive ? " additive" : " single"));
        };
    };
    const std::string path = ScenePath("L1");
    host.StartRoutine(Tracked(
        "first", Core::LoadSceneAsync(*Handle("L1"), engine::LoadSceneMode::Additive, callback("cb1"))));
    host.StartRoutine(Tracked(
        "second", Core::LoadSceneAsync(*Handle("L1"), engine::LoadSceneMode::Additive, callback("cb2"))));
    // Callbacks wait in a list for each path, so two loads of one path give two entries. They are
    // queued at the call, before a frame has run.
    EXPECT_EQ(Core::PendingLoadCallbacks(path), 2u);
    EXPECT_TRUE(Journal().empty());
    Frames(1);
    // Both loads of the path ran in this frame; only the first one found callbacks waiting.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"cb1 additive", "cb2 additive", "first resumed", "second resumed"}));
    ASSERT_EQ(seen.size(), 2u);
    // Both callbacks were given the same scene, the one whose load finished first, although each
    // was passed with its own load.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0].Path(), path);
    EXPECT_EQ(Core::PendingLoadCallbacks(path), 0u);
    Journal().clear();
    // Another load of the path finds the list empty, so callbacks that have run do not run again.
    Core::LoadScene(*Handle("L1"), engine::LoadSceneMode::Additive);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(SceneCoreTest, SetActiveSceneSwitchesContextsAndRefusesTheActiveScene) {
    engine::Scene l1 = Core::LoadScene(*Handle("L1"), engine::LoadSceneMode::Additive);
    engine::Scene l2 = Core::LoadScene(*Handle("L2"), engine::LoadSceneMode::Additive);
    // Adding scenes leaves the active scene as it was.
    ASSERT_EQ(Core::GetActiveScene(), start);

    // Start is already active, so the call is refused before the handle is looked at: L1's handle
    // is not adopted and its context stays off.
    EXPECT_FALSE(Core::SetActiveScene(start, Handle("L1")));
    EXPECT_EQ(Core::GetActiveContext(), nullptr);
    EXPECT_EQ(Core::GetActiveHandle(), nullptr);
    EXPECT_FALSE(Handle("L1")->Context()->Active());

    EXPECT_TRUE(Core::SetActiveScene(l1, Handle("L1")));
    EXPECT_EQ(Core::GetActiveScene(), l1);
    EXPECT_EQ(Core::GetActiveContext(), Handle("L1")->Context());
    EXPECT_EQ(Core::GetActiveHandle(), Handle("L1"));
    EXPECT_FALSE(Core::SetActiveScene(l1, Handle("L1")));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"L1 on"})) << "the already active scene changes nothing";

    // The old context goes off before the new one comes on, so two level contexts are never on
    // together during the switch.
    EXPECT_TRUE(Core::SetActiveScene(l2, Handle("L2")));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"L1 on", "L1 off", "L2 on"}));
    EXPECT_EQ(Core::GetActiveContext(), Handle("L2")->Context());
    EXPECT_EQ(Core::GetSceneFromHandle(*Handle("L2")), l2);
}

TEST_F(SceneCoreTest, TheEngineUnloadingTheActiveSceneClearsTheContext) {
    engine::Scene l1 = Core::LoadScene(*Handle("L1"), engine::LoadSceneMode::Additive);
    ASSERT_TRUE(Core::SetActiveScene(l1, Handle("L1")));
    Journal().clear();
    // Goes through the engine and not through Core, so Core can learn of it from its hooks alone.
    // The unload takes effect during the next frame.
    engine::SceneManager::UnloadSceneAsync(l1);
    Frames(1);
    EXPECT_EQ(Core::GetActiveScene(), start) << "the engine picked another scene";
    EXPECT_EQ(Journal(), (std::vector<std::string>{"L1 off"}));
    EXPECT_FALSE(Handle("L1")->Context()->Active());
    // Start takes over as active scene but brings no handle with it, so Core reports neither a
    // context nor a handle.
    EXPECT_EQ(Core::GetActiveContext(), nullptr);
    EXPECT_EQ(Core::GetActiveHandle(), nullptr);
}

TEST_F(SceneCoreTest, DestructSwitchesTheContextOffButRemembersIt) {
    engine::Scene l1 = Core::LoadScene(*Handle("L1"), engine::LoadSceneMode::Additive);
    ASSERT_TRUE(Core::SetActiveScene(l1, Handle("L1")));
    // TearDown calls Destruct again after this, so a second call has to be harmless.
    Core::Destruct();
    EXPECT_FALSE(Handle("L1")->Context()->Active());
    // Unlike after an unload, the context can still be asked for although it is switched off.
    EXPECT_EQ(Core::GetActiveContext(), Handle("L1")->Context());
    // Unhooked: a load no longer runs callbacks.
    Host& host = engine::GameObject::Create("Host").AddComponent<Host>();
    bool ran = false;
    host.StartRoutine(Core::LoadSceneAsync(*Handle("L2"), engine::LoadSceneMode::Additive,
                                           [&](engine::Scene, engine::LoadSceneMode) { ran = true; }));
    Frames(1);
    // Shows that the load itself went through, so the flag stays false because the callback was
    // not called and not because nothing loaded.
    EXPECT_TRUE(engine::SceneManager::GetSceneByPath(ScenePath("L2")).IsLoaded());
    EXPECT_FALSE(ran);
}

TEST_F(SceneCoreTest, LoadedScenePathsAreReadAsTheyAreWalked) {
    std::vector<std::string> paths;
    for (std::string path : Core::GetLoadedScenesPaths()) {
        // Loads in the first round only. The range looks up the open scenes as it advances, so the
        // walk that began with one scene also reaches L1; loading in each round would keep giving
        // it more to visit.
        if (paths.empty()) Core::LoadScene(*Handle("L1"), engine::LoadSceneMode::Additive);
        paths.push_back(path);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{ScenePath("Start"), ScenePath("L1")}));
}

TEST_F(SceneCoreTest, CompareAndExcept) {
    // Paths match whatever the letter case, but over their full length: the shorter
    // "scenes/L1.scene" is no match.
    EXPECT_TRUE(Core::Compare("scenes/L1.scene.json", "SCENES/l1.scene.JSON"));
    EXPECT_FALSE(Core::Compare("scenes/L1.scene.json", "scenes/L1.scene"));
    EXPECT_TRUE(Core::Compare(Handle("L1"), "Scenes/L1.Scene.json"));
    // A null handle matches nothing, not even an empty path.
    EXPECT_FALSE(Core::Compare(static_cast<const SceneHandle*>(nullptr), ""));
    EXPECT_TRUE(Core::Compare(Handle("Start"), start));

    // The null entry checks that Except drops it; the names helper below would otherwise
    // dereference it.
    std::vector<SceneHandle*> handles = {Handle("Start"), Handle("L1"), nullptr, Handle("L2")};
    auto names = [](auto&& range) {
        std::vector<std::string> out;
        for (SceneHandle* h : range)
            out.push_back(h->Name());
        return out;
    };
    EXPECT_EQ(names(Core::Except(handles, std::vector<std::string>{ScenePath("L1")})),
              (std::vector<std::string>{"Start", "L2"}));
    // Except is stricter than Compare and minds letter case, so "SCENES/L1.scene.json" removes
    // nothing and L1 stays.
    EXPECT_EQ(names(Core::Except(handles, std::vector<std::string>{"SCENES/L1.scene.json"})),
              (std::vector<std::string>{"Start", "L1", "L2"}))
        << "exact match";
    EXPECT_EQ(names(Core::Except(handles, std::vector<engine::Scene>{start})),
              (std::vector<std::string>{"L1", "L2"}));
}

TEST_F(SceneCoreTest, LogWritesEachLevelAndNothingForOtherValues) {
    Core::Log("plain", LogType::Regural);
    Core::Log("careful", LogType::Warning);
    Core::Log("broken", LogType::Error);
    // The value 7 is none of the three levels logged above. Four calls leave three lines, so it is
    // ignored and not written under some default level.
    Core::Log("nothing", static_cast<LogType>(7));
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "plain"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "careful"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken"));
}

} // namespace
} // namespace scenetest
