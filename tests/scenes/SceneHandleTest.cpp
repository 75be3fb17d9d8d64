// Scene handles (identity, passages, properties) and scene contexts with their observers.
#include "SceneFixture.h"

#include "engine/assets/ContentError.h"
#include "scenes/BaseDataProperty.h"
#include "scenes/SceneContext.h"
#include "scenes/SceneContextObserver.h"

#include <gtest/gtest.h>

namespace scenetest {
namespace {

using namespace quorvel::Runtime::SceneManagement;

// Checks scene handles and scene contexts by writing small content files, loading them through the
// fixture and querying the resulting assets. The handle tests look at lookup by property type and
// at the error for a child of the wrong type. The context tests attach listeners or observer
// components that write to the shared journal, then compare its exact order after
// SceneContext::Change. Contexts keep their state and listeners between calls, so tests reset them
// and clear the journal before the step they measure.
json Info(const std::string& name, const std::string& displayName) {
    return {{"name", name},
            {"type", "BaseDataProperty"},
            {"fields", {{"_name", {{"_referenceType", "Constant"}, {"_constantValue", displayName}}}}}};
}

class SceneHandleTest : public SceneTest {};

TEST_F(SceneHandleTest, IdentityPassagesAndProperties) {
    content.Handle("P", true, "",
                   json::array({{{"name", "Banner"}, {"type", "BannerProperty"}},
                                Info("Info1", "First"),
                                Info("Info2", "Second")}));
    content.Handle("Q");
    Load();
    SceneHandle& p = *Handle("P");
    EXPECT_EQ(p.GetGUID(), "guid-P");
    EXPECT_EQ(static_cast<const std::string&>(p), "scenes/P.scene.json");
    // The handle has six children, three passages and three properties, and the properties are not
    // counted here.
    ASSERT_EQ(p.Passages().size(), 3u);
    for (const auto& passage : p.Passages())
        EXPECT_EQ(passage->Owner(), &p) << passage->Name();

    // With several matches the first in child order wins, so "Info1" is found although "Info2"
    // fits as well. The plural lookup returns both in the same order and leaves out the banner,
    // which is of another type.
    BaseDataProperty* info = nullptr;
    ASSERT_TRUE(p.TryGetBaseData(info));
    EXPECT_EQ(info->Name(), "Info1");
    EXPECT_EQ(info->DisplayName().Value(), "First");
    std::vector<BaseDataProperty*> all;
    ASSERT_TRUE(p.TryGetProperties(all));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->DisplayName().Value(), "Second");
    // Asked for the base type, the lookup returns "Banner", the first property in the list, which
    // shows that matching accepts derived types.
    SceneHandleProperty* first = nullptr;
    ASSERT_TRUE(p.TryGetProperty(first)) << "any property derives from the base";
    EXPECT_EQ(first->Name(), "Banner");

    SceneHandle& q = *Handle("Q");
    // Both outputs hold results from the other handle on purpose. A failed lookup must reset them,
    // to null and to an empty list, so callers never see a stale result.
    info = all.front();
    EXPECT_FALSE(q.TryGetBaseData(info));
    EXPECT_EQ(info, nullptr);
    EXPECT_FALSE(q.TryGetProperties(all));
    EXPECT_TRUE(all.empty());
}

TEST_F(SceneHandleTest, AChildThatIsNeitherPassageNorPropertyIsAContentError) {
    // The writer puts the three passages at 0, 1 and 2, so the stray child is number 3 in the
    // expected JSON path.
    content.Handle("P", true, "", json::array({{{"name", "Stray"}, {"type", "StringObject"}}}));
    try {
        Load();
        FAIL() << "expected a content error";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.File(), "handles/P.asset.json");
        EXPECT_EQ(e.JsonPath(), "/children/3/type");
    }
}

// SetUp prepares the context file without loading it, so a test can add scenes first. Context and
// Record work after Load.
class SceneContextTest : public SceneTest {
protected:
    void SetUp() override {
        content.files["contexts/Ctx.asset.json"] = {
            {"type", "IdentifiersContainer"},
            {"children",
             {{{"name", "A"}, {"type", "SceneContext"}},
              {{"name", "B"}, {"type", "SceneContext"}},
              {{"name", "Main"}, {"type", "SceneContext"}, {"fields", {{"_isMainContext", true}}}}}}};
    }
    SceneContext* Context(const std::string& name) const {
        return Asset<SceneContext>("contexts/Ctx#" + name);
    }
    void Record(const std::string& name) {
        // The name is captured by value because the listener outlives this call. Each call adds
        // another listener, so recording a context twice would journal each change twice.
        Context(name)->onContextChange.Add(
            [name](bool active) { Journal().push_back(name + (active ? " on" : " off")); });
    }
};

TEST_F(SceneContextTest, ChangeSwitchesTheOldContextOffBeforeTheNewOneOn) {
    Load();
    // Each case starts with A active and B inactive. The source is what the caller passes, not
    // what is active: from none to B journals just "B on" and leaves A active too. Equal
    // arguments, including two nulls, change nothing.
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> expected;
        bool aActiveAfter, bActiveAfter;
    } cases[] = {
        {"A", "A", {}, true, false},
        {nullptr, nullptr, {}, true, false},
        {nullptr, "B", {"B on"}, true, true},
        {"A", nullptr, {"A off"}, false, false},
        {"A", "B", {"A off", "B on"}, false, true},
    };
    for (const Case& c : cases) {
        // Listeners go first so that resetting the states is not journaled and listeners from the
        // previous case do not pile up. Then the states are reset, the recorders attached and the
        // journal emptied.
        Context("A")->onContextChange.Clear();
        Context("B")->onContextChange.Clear();
        Context("A")->Activate();
        Context("B")->Deactivate();
        Record("A");
        Record("B");
        Journal().clear();
        SceneContext::Change(c.from ? Context(c.from) : nullptr, c.to ? Context(c.to) : nullptr);
        SCOPED_TRACE(std::string(c.from ? c.from : "none") + " -> " + (c.to ? c.to : "none"));
        EXPECT_EQ(Journal(), c.expected);
        EXPECT_EQ(Context("A")->Active(), c.aActiveAfter);
        EXPECT_EQ(Context("B")->Active(), c.bActiveAfter);
    }
}

TEST_F(SceneContextTest, ObserversApplyTheStateAtCreationExceptForTheMainContextAndLeaveWhenDestroyed) {
    // Builds an object whose observer calls the Recorder beside it; both events target the object
    // by its own name, so names must differ within the scene.
    auto watcher = [](const std::string& name, const std::string& context) {
        json target = {{"$object", name}, {"component", "Recorder"}};
        return json{
            {"name", name},
            {"components",
             {{{"type", "Recorder"}},
              {{"type", "SceneContextObserver"},
               {"fields",
                {{"_targetContext", AssetRef("contexts/Ctx#" + context)},
                 {"_events",
                  {{"onContextActivation", {{{"target", target}, {"method", "Activated"}}}},
                   {"onContextDeactiavtion", {{{"target", target}, {"method", "Deactivated"}}}}}}}}}}}};
    };
    content.Scene("Watchers", json::array({watcher("A watcher", "A"), watcher("Main watcher", "Main")}));
    content.Build({"Watchers"}, {});
    Load();
    engine::SceneManager::LoadScene(ScenePath("Watchers"));
    // A is inactive at load, so its watcher is told "off" straight away. The main context's
    // watcher stays silent until the first change.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A watcher off"}))
        << "the main context waits for a change";

    Journal().clear();
    SceneContext::Change(nullptr, Context("Main"));
    SceneContext::Change(Context("Main"), Context("A"));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Main watcher on", "Main watcher off", "A watcher on"}));

    // Destroying at once means no frame is needed. The change that follows still switches A off,
    // but no listener is left to journal it, and the count of 0 confirms the removal.
    engine::Object::DestroyImmediate(engine::GameObject::Find("A watcher"));
    Journal().clear();
    SceneContext::Change(Context("A"), nullptr);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(Context("A")->onContextChange.Count(), 0u);
}

TEST_F(SceneContextTest, AnObserverWithoutAContextFailsWhenCreated) {
    content.Scene("Broken",
                  json::array({{{"name", "Lost"}, {"components", {{{"type", "SceneContextObserver"}}}}}}));
    content.Build({"Broken"}, {});
    Load();
    engine::SceneManager::LoadScene(ScenePath("Broken"));
    // The failure reaches the log instead of leaving LoadScene as an exception, and the message
    // names the object so that the content can be found.
    EXPECT_TRUE(
        HasLineContaining(engine::LogLevel::Error, "SceneContextObserver 'Lost' has no target context"));
}

} // namespace
} // namespace scenetest
