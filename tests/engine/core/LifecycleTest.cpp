/*
 * Checks which lifecycle calls a behaviour receives, and in what order, as objects are activated,
 * disabled, destroyed or told to quit. Each table case acts on a fresh engine while recorders
 * write into a journal, which is then compared whole with the expected one. Separate tests cover
 * behaviours that throw and the number of fixed steps delivered.
 */
#include "Recorder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace engine;
using namespace enginetest;

// Counts before throwing, so updates shows how often Update was entered even though no call
// finishes.
class Thrower : public Behaviour {
public:
    int updates = 0;

protected:
    void Awake() override { throw std::runtime_error("bad awake"); }
    void Update() override {
        ++updates;
        throw std::runtime_error("bad update");
    }
};

class Counter : public Behaviour {
public:
    int fixed = 0;

protected:
    void FixedUpdate() override { ++fixed; }
};

namespace {

constexpr float FRAME = 0.01f; // one fixed step per frame

// One table row: act drives Engine::Current() and may add its own "--" marks to the journal, so
// expected shows which side of a step each call fell on.
struct LifecycleCase {
    const char* name;
    std::function<void(Journal&)> act;
    Journal expected;
    // ctest lists a case by its name, not a dump of its bytes.
    friend void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }
};

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTest, DeliversHooksInEngineOrder) {
    Journal journal; // outlives the engine, which reports destruction into it
    Engine engine;
    LogCapture log;
    GetParam().act(journal);
    EXPECT_EQ(journal, GetParam().expected);
    // Exceptions in behaviours are logged rather than passed on, so a clean journal alone would
    // not prove that nothing failed.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

const LifecycleCase CASES[] = {
    {"AddToActiveObject",
     [](Journal& j) {
         auto& go = GameObject::Create("A");
         AddRecorder(go, j, "a");
         Engine::Current().Frame(FRAME);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
    {"InactiveObjectWakesOnActivation",
     [](Journal& j) {
         auto& go = GameObject::Create("A");
         // Deactivated before the recorder is added, so even Awake is held back and the frame
         // below records nothing.
         go.SetActive(false);
         AddRecorder(go, j, "a");
         Engine::Current().Frame(FRAME);
         j.push_back("--");
         go.SetActive(true);
         Engine::Current().Frame(FRAME);
     },
     {"--", "a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
    {"DisabledBehaviourAwakesButDoesNotEnable",
     [](Journal& j) {
         auto& go = GameObject::Create("A");
         go.SetActive(false);
         auto& r = AddRecorder(go, j, "a");
         // Awake depends on the object being active, OnEnable on the behaviour being enabled as
         // well. Disabling it first separates the two.
         r.SetEnabled(false);
         go.SetActive(true);
         Engine::Current().Frame(FRAME);
         j.push_back("--");
         r.SetEnabled(true);
         Engine::Current().Frame(FRAME);
     },
     {"a.Awake", "--", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
    {"AddedDuringUpdateStartsNextFrame",
     [](Journal& j) {
         auto& go = GameObject::Create("A");
         // With false as the last argument the per-frame phases stay out of the journal, though
         // the onUpdate callback still runs.
         auto& a = AddRecorder(go, j, "a", false);
         // The added flag lives inside the mutable lambda and survives between frames, so b is
         // added once. Its Awake and OnEnable come at once, within a's Update, but Start waits for
         // the next frame.
         a.onUpdate = [&j, added = false](Recorder& self) mutable {
             if (!added) AddRecorder(self.gameObject(), j, "b");
             added = true;
         };
         Engine::Current().Frame(FRAME);
         j.push_back("--");
         Engine::Current().Frame(FRAME);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "b.Awake", "b.OnEnable", "--", "b.Start", "b.FixedUpdate",
      "b.Update", "b.LateUpdate"}},
    {"DeactivationDisablesChildrenThenReenables",
     [](Journal& j) {
         auto& parent = GameObject::Create("P");
         auto& child = GameObject::Create("C");
         child.transform().SetParent(&parent.transform());
         AddRecorder(parent, j, "p", false);
         AddRecorder(child, j, "c", false);
         Engine::Current().Frame(FRAME);
         j.push_back("--");
         // Takes effect inside the call: the OnDisable entries land between the marks with no
         // frame run, parent before child.
         parent.SetActive(false);
         j.push_back("--");
         parent.SetActive(true);
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.Start", "c.Start", "--", "p.OnDisable",
      "c.OnDisable", "--", "p.OnEnable", "c.OnEnable"}},
    {"DestroyIsDeferredToFrameEnd",
     [](Journal& j) {
         auto& go = GameObject::Create("A");
         auto& r = AddRecorder(go, j, "a", false);
         r.onUpdate = [&j](Recorder& self) {
             // Only queues the object, so "destroy asked" is noted before OnDisable and OnDestroy.
             Object::Destroy(&self.gameObject());
             j.push_back("destroy asked");
         };
         Engine::Current().Frame(FRAME);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "destroy asked", "a.OnDisable", "a.OnDestroy"}},
    {"NeverActiveObjectGetsNoDestroyCall",
     [](Journal& j) {
         auto& go = GameObject::Create("A");
         go.SetActive(false);
         // An object that was never active never had Awake, so it gets no OnDestroy either and the
         // journal stays empty.
         AddRecorder(go, j, "a");
         Object::Destroy(&go);
         Engine::Current().Frame(FRAME);
     },
     {}},
    {"QuitReachesLiveBehaviours",
     [](Journal& j) {
         auto& go = GameObject::Create("A");
         AddRecorder(go, j, "a", false);
         auto& off = GameObject::Create("Off");
         AddRecorder(off, j, "off", false);
         // Deactivated after waking, so this recorder is alive but must not hear the quit. The
         // clear below drops the setup calls, including its OnDisable.
         off.SetActive(false);
         j.clear();
         Engine::Current().NotifyQuit();
         Engine::Current().NotifyQuit(); // once per run
     },
     {"a.OnApplicationQuit"}},
};

// Test names come from the table, so each name must be unique and hold only characters that
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Engine, LifecycleTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EntryPointExceptions, AreLoggedAndTheFrameGoesOn) {
    Journal journal;
    Engine engine;
    LogCapture log;
    auto& go = GameObject::Create("Bad");
    auto& thrower = go.AddComponent<Thrower>();
    // Added to the same object after the thrower, so its calls come after the failing ones.
    AddRecorder(go, journal, "after", false);
    engine.Frame(FRAME);
    engine.Frame(FRAME);
    // A failed Awake does not disable the behaviour: Update is still called in both frames.
    EXPECT_EQ(thrower.updates, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception in Thrower.Awake on 'Bad': bad awake"))
        << log.Lines()[0].message;
    // One error from Awake and one from Update in each of the two frames.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    // The behaviour after the thrower still got its calls.
    EXPECT_EQ(journal, (Journal{"after.Awake", "after.OnEnable", "after.Start"}));
}

TEST(BehaviourPhases, OnlyOverridersTakePart) {
    Engine engine;
    auto& go = GameObject::Create("A");
    auto& c = go.AddComponent<Counter>();
    for (int i = 0; i < 10; ++i)
        engine.Frame(0.02f);
    // Ten frames of 0.02 s hold two 0.01 s steps each.
    EXPECT_EQ(c.fixed, 20);
}

} // namespace
