/*
 * Checks pools that are defined as assets, both on their own and listed in a PoolObjectGroup. Load
 * writes a small set of prefabs, pool assets and scenes. Loading the init scene brings the group
 * up with its pools, and replacing that scene takes them down again. Pools outside a group are
 * reached directly through Find and create their runtime pool on the first Get.
 */
#include "tests/support/ContentFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "foundation/pools/PoolItem.h"
#include "foundation/pools/PoolObject.h"
#include "foundation/pools/PoolObjectGroup.h"
#include "foundation/pools/PoolTemplateError.h"

#include <string>

using namespace quorvel::Runtime;

namespace {

// A pooled component names itself as the template argument of PoolItem, so that GetPool and
// ReturnToPool work with its own type.
class Marker : public PoolItem<Marker> {};
class MarkerPool : public PoolObject<Marker> {};

} // namespace

// The asset text in Load refers to types by these registered strings, so the two must be changed
// together. The registrations stand outside the unnamed namespace, which is closed before them and
// reopened after.
QUORVEL_TYPE_NAMED(Marker, "PoolObjectTestMarker") {
    type.Base<engine::Behaviour>();
}
QUORVEL_TYPE_NAMED(PoolObject<Marker>, "PoolObject<PoolObjectTestMarker>") {
    type.Base<PoolObject<>>();
    PoolObject<Marker>::RegisterFields(type);
}
// Registers no fields of its own; the _pool that the assets fill in reaches it through its base.
QUORVEL_TYPE_NAMED(MarkerPool, "PoolObjectTestMarkerPool") {
    type.Base<PoolObject<Marker>>();
}

namespace {

class PoolObjectTest : public ContentFixture {
protected:
    // Markers and plain objects as prefabs, two asset pools and a group that lists them (plus
    // an init scene that brings the group up).
    void Load(const std::string& groupEntries) {
        // groupEntries is pasted as it stands into the _poolObjects array, so it must be valid
        // JSON values separated by commas. A null there stands for an entry left unset. Wrong
        // differs from the other pools in that its prefab lacks the Marker component.
        UseContent({
            {"prefabs/Marker.prefab.json",
             R"({"root": {"name": "Marker", "components": [{"type": "PoolObjectTestMarker"}]}})"},
            {"prefabs/Plain.prefab.json", R"({"root": {"name": "Plain"}})"},
            {"pools/Markers.asset.json",
             R"({"type": "PoolObjectTestMarkerPool", "fields": {"_pool": {"_poolItem": {"$asset": "prefabs/Marker"}, "_maxSize": 2}}})"},
            {"pools/Default.asset.json",
             R"({"type": "PoolObjectTestMarkerPool", "fields": {"_pool": {"_poolItem": {"$asset": "prefabs/Marker"}}}})"},
            {"pools/Wrong.asset.json",
             R"({"type": "PoolObjectTestMarkerPool", "fields": {"_pool": {"_poolItem": {"$asset": "prefabs/Plain"}}}})"},
            {"pools/Group.asset.json",
             R"({"type": "PoolObjectGroup", "fields": {"_poolObjects": [)" + groupEntries + "]}}"},
            {"scenes/Init.scene.json",
             R"({"objects": [{"name": "Init", "components": [{"type": "SOSInitializer", "fields": {"_awake": [{"$asset": "pools/Group"}]}}]}]})"},
            {"scenes/Next.scene.json", R"({"objects": []})"},
        });
    }
    MarkerPool& Markers() { return Find<MarkerPool>("pools/Markers"); }
};

TEST_F(PoolObjectTest, TheGroupBringsItsPoolsUpWithTheSingletonsAndClearsThemAtTeardown) {
    Load(R"({"$asset": "pools/Markers"}, {"$asset": "pools/Default"})");
    // The scene's SOSInitializer lists the group under _awake, which is what makes it available as
    // Instance.
    engine::SceneManager::LoadScene("scenes/Init.scene.json");
    EXPECT_EQ(PoolObjectGroup::Instance(), &Find<PoolObjectGroup>("pools/Group"));

    MarkerPool& pool = Markers();
    EXPECT_EQ(pool.Settings()._maxSize, 2);
    // The Default asset leaves out _maxSize, so the built-in size has to show through.
    EXPECT_EQ(Find<MarkerPool>("pools/Default").Settings()._maxSize, PoolSettings::DEFAULT_SIZE);
    // No Get has been called yet, so an existing parent proves that the group, and not first use,
    // created the pool.
    engine::Transform* parent = pool.Runtime().Parent();
    ASSERT_NE(parent, nullptr) << "Init made the pool";
    EXPECT_EQ(parent->gameObject().Name(), "Marker_pool");
    EXPECT_EQ(parent->Parent()->gameObject().Name(), "pool_base_parent");

    Marker& a = pool.Get();
    Marker& b = pool.Get();
    EXPECT_TRUE(a.gameObject().ActiveSelf());
    EXPECT_EQ(a.transform().Parent(), parent);
    // Two copies are already out and the size is 2, so the third request takes back b, the later
    // one.
    EXPECT_EQ(&pool.Get(), &b) << "at _maxSize the newest copy in use comes back";
    // Returning a moves it to the waiting list and leaves b as the only copy in use.
    a.ReturnToPool();
    EXPECT_EQ(pool.Items().size(), 1u);
    EXPECT_EQ(pool.OutOfPoolItems().size(), 1u);

    // A single load replaces the init scene: its initializer tears the singletons down.
    engine::SceneManager::LoadScene("scenes/Next.scene.json");
    engine.Frame(0.02f);
    EXPECT_EQ(PoolObjectGroup::Instance(), nullptr);
    // Reading a is still valid because its copy outlives the scene change and teardown only cuts
    // its link to the pool.
    EXPECT_EQ(a.GetPool(), nullptr) << "Destuct clears the pool; the copies stay (under the pool root)";
    EXPECT_FALSE(a.IsDestroying());
}

TEST_F(PoolObjectTest, AnEmptyEntryIsLoggedAndTheOthersStillComeUp) {
    Load(R"(null, {"$asset": "pools/Markers"})");
    engine::SceneManager::LoadScene("scenes/Init.scene.json");
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "PoolObjectGroup Group: entry 0 of _poolObjects is not set"));
    EXPECT_EQ(Markers().Get().gameObject().Name(), "Marker");
}

TEST_F(PoolObjectTest, APoolOutsideAnyGroupComesUpOnFirstUse) {
    Load("");
    // No scene has been loaded, so this Get is what creates the runtime pool.
    Marker& m = Markers().Get();
    EXPECT_EQ(m.GetPool(), &Markers().Runtime());
    EXPECT_TRUE(Markers().Add(m));
    EXPECT_FALSE(Markers().Add(m)) << "already waiting";
    // Takes the waiting copy out again so that the next call has something to return. With the
    // second argument true, the copy goes back to the pool but stays active.
    Markers().Get();
    Markers().ReturnAllObjectsToPool(false, true);
    EXPECT_TRUE(m.gameObject().ActiveSelf());
    EXPECT_TRUE(Markers().OutOfPoolItems().empty());
}

TEST_F(PoolObjectTest, APrefabWithoutThePooledComponentCannotMakeCopies) {
    Load("");
    // The exception is caught by hand because its text is checked too, including the name of the
    // template at fault.
    try {
        Find<MarkerPool>("pools/Wrong").Get();
        FAIL() << "expected PoolTemplateError";
    } catch (const PoolTemplateError& e) {
        EXPECT_STREQ(e.what(), "Pool template 'Plain' has no component of the pooled type");
    }
    // The component is missed only once the template has been copied, so the failing Get must also
    // remove that copy.
    EXPECT_EQ(engine::GameObject::Find("Plain"), nullptr) << "the failed copy is not left behind";
}

} // namespace
