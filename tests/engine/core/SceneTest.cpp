/*
 * Checks the order in which scenes are loaded and unloaded, their objects woken or destroyed, and
 * listeners told. The fixture's builder puts a Recorder into the scenes it builds, and the
 * fixture's listeners write to the same journal, so object hooks and scene events can be compared
 * as one sequence. Synchronous loads are complete on return, while asynchronous loads and unloads
 * need a call to engine.Frame. Several tests clear the journal after their set-up loads, to leave
 * just the entries of the step under test.
 */
#include "Recorder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace enginetest;

class SceneWaiter : public Behaviour {};

namespace {

struct SceneFixture : ::testing::Test {
    // Declared before the engine and therefore destroyed after it, so recorders that get a hook
    // during teardown still have a journal to write to.
    Journal journal;
    Engine engine;
    SceneFixture() {
        // A scene is loaded by its file name without folder and ".scene.json", and its position
        // here is its build index: "Init" has index 0.
        SceneManager::SetBuildList(
            {"scenes/Init.scene.json", "scenes/Level A.scene.json", "scenes/Level B.scene.json"});
        // The scene is passed on to Create because a scene loaded additively does not become the
        // active one.
        SceneManager::SetBuilder([this](Scene scene, const std::string& path) {
            auto& go = GameObject::Create("Root of " + scene.Name(), scene);
            // Frame hooks are switched off, so that stepping the engine adds no Update entries
            // between the scene events.
            AddRecorder(go, journal, scene.Name(), false);
            (void)path;
        });
        SceneManager::sceneLoaded().Add([this](Scene s, LoadSceneMode m) {
            journal.push_back(std::string("loaded ") + s.Name() +
                              (m == LoadSceneMode::Single ? " single" : " additive"));
        });
        // Writes the handle number, which the unload test saves beforehand to build the entry it
        // expects.
        SceneManager::sceneUnloaded().Add(
            [this](Scene s) { journal.push_back("unloaded " + std::to_string(s.Handle())); });
        SceneManager::activeSceneChanged().Add(
            [this](Scene, Scene next) { journal.push_back("active " + next.Name()); });
    }
};

TEST_F(SceneFixture, SyncLoadWakesObjectsBeforeTheLoadedNotification) {
    Scene init = SceneManager::LoadScene("Init");
    EXPECT_EQ(init.Path(), "scenes/Init.scene.json");
    EXPECT_EQ(init.BuildIndex(), 0);
    // The first scene becomes active before its objects wake, and the loaded notification comes
    // last. The additive load below adds no "active" entry, since Init stays active.
    EXPECT_EQ(journal, (Journal{"active Init", "Init.Awake", "Init.OnEnable", "loaded Init single"}));
    journal.clear();
    SceneManager::LoadScene("Level A", LoadSceneMode::Additive);
    EXPECT_EQ(journal, (Journal{"Level A.Awake", "Level A.OnEnable", "loaded Level A additive"}));
    EXPECT_EQ(SceneManager::GetActiveScene(), init);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
}

TEST_F(SceneFixture, UnknownSceneFails) {
    EXPECT_THROW(SceneManager::LoadScene("Nowhere"), SceneLoadError);
    // The asynchronous form also throws at the call itself, so no operation is returned that would
    // fail later.
    EXPECT_THROW(SceneManager::LoadSceneAsync("Nowhere"), SceneLoadError);
}

TEST_F(SceneFixture, AsyncLoadCompletesNextFrameAfterTheNotification) {
    SceneManager::LoadScene("Init");
    journal.clear();
    AsyncOperationPtr op = SceneManager::LoadSceneAsync("Level A", LoadSceneMode::Additive);
    op->completed.Add([this](AsyncOperation&) { journal.push_back("op done"); });
    EXPECT_FALSE(op->IsDone());
    // Nothing has been built yet: the scene does not count until the next frame carries out the
    // load.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    engine.Frame(0.01f);
    EXPECT_TRUE(op->IsDone());
    // Stops the test here if entries are missing, because begin() + 4 below would otherwise run
    // past the end.
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 4),
              (Journal{"Level A.Awake", "Level A.OnEnable", "loaded Level A additive", "op done"}));
}

Routine LoadAndNote(Journal& j) {
    // The operation can be awaited directly; the routine stays suspended until the load is done.
    co_await SceneManager::LoadSceneAsync("Level B", LoadSceneMode::Additive);
    j.push_back("routine resumed");
}

TEST_F(SceneFixture, RoutineAwaitingALoadResumesAfterTheNotification) {
    SceneManager::LoadScene("Init");
    auto& waiter = GameObject::Create("Waiter").AddComponent<SceneWaiter>();
    journal.clear();
    waiter.StartRoutine(LoadAndNote(journal));
    engine.Frame(0.01f);
    auto loaded = std::find(journal.begin(), journal.end(), "loaded Level B additive");
    auto resumed = std::find(journal.begin(), journal.end(), "routine resumed");
    // Both entries must be found before their positions are compared. A missing "routine resumed"
    // would yield end(), which lies after a found "loaded" entry, and the comparison would pass.
    ASSERT_NE(loaded, journal.end());
    ASSERT_NE(resumed, journal.end());
    EXPECT_LT(loaded, resumed);
}

TEST_F(SceneFixture, UnloadingTheActiveScenePicksAnother) {
    SceneManager::LoadScene("Init");
    Scene a = SceneManager::LoadScene("Level A", LoadSceneMode::Additive);
    EXPECT_TRUE(SceneManager::SetActiveScene(a));
    EXPECT_FALSE(SceneManager::SetActiveScene(a)) << "already active";
    journal.clear();
    // Taken while the scene is still valid, for the "unloaded" entry compared at the end.
    int handle = a.Handle();
    AsyncOperationPtr op = SceneManager::UnloadSceneAsync(a);
    ASSERT_TRUE(op);
    EXPECT_TRUE(a.IsLoaded()) << "unloading waits for the next frame";
    engine.Frame(0.01f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Init");
    auto first = std::vector<std::string>(journal.begin(), journal.begin() + 4);
    // The objects go first, then the unloaded notification is sent, and the replacement active
    // scene is announced last.
    EXPECT_EQ(first, (Journal{"Level A.OnDisable", "Level A.OnDestroy", "unloaded " + std::to_string(handle),
                              "active Init"}));
}

TEST_F(SceneFixture, LastSceneCannotBeUnloadedAndSingleLoadReplacesAll) {
    LogCapture log;
    Scene init = SceneManager::LoadScene("Init");
    // Refusing to unload the last scene gives a null operation and one logged error, not an
    // exception.
    EXPECT_EQ(SceneManager::UnloadSceneAsync(init), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    SceneManager::LoadScene("Level A", LoadSceneMode::Additive);
    journal.clear();
    Scene b = SceneManager::LoadScene("Level B", LoadSceneMode::Single);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0), b);
    EXPECT_EQ(SceneManager::GetActiveScene(), b);
    // A single load also ends the scenes that were there before, so older Scene values stop being
    // valid.
    EXPECT_FALSE(init.IsValid());
}

TEST_F(SceneFixture, FailingBuilderLeavesNoHalfScene) {
    SceneManager::LoadScene("Init");
    // Creates an object before throwing, so that there is something to clean up. The exception
    // reaches the caller of LoadScene, yet neither the new scene nor "Partial" remains.
    SceneManager::SetBuilder([](Scene scene, const std::string&) {
        GameObject::Create("Partial", scene);
        throw std::runtime_error("bad content");
    });
    EXPECT_THROW(SceneManager::LoadScene("Level A", LoadSceneMode::Additive), std::runtime_error);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(GameObject::Find("Partial"), nullptr);
}

} // namespace
