/*
 * Checks how list-valued data objects edit their items, when they notify subscribers, and how
 * runtime collections fill and empty. The lists are made from JSON through the fixture, so the
 * types are registered first, with DataObject of a string list as their base. CollectionObjectTest
 * binds a counter to the lists it makes, and the tests compare that count with the list's
 * contents. The last test leaves content aside and ties a component's enabled state to its
 * membership in a set.
 */
#include "tests/support/ContentFixture.h"

#include "engine/core/GameObject.h"
#include "foundation/data/RuntimeCollectionEntry.h"

#include <string>
#include <vector>

using namespace quorvel::Runtime;

namespace {

class NameList : public CollectionObject<std::string> {};
class LiveNames : public RuntimeCollection<std::string> {};

// Declared ahead because MarkerSet names Marker in its element type, before Marker is defined.
class Marker;
class MarkerSet : public RuntimeCollection<engine::Ref<Marker>> {};
class Marker : public RuntimeCollectionEntry<Marker> {
public:
    // Lets a test hand over the collection in code instead of through content.
    void SetCollection(Collection* c) { _collection = engine::Ref<Collection>(c); }
};

} // namespace

// The base must be registered with its fields, or the "_value" in the test files would have
// nowhere to go.
QUORVEL_TYPE_NAMED(quorvel::Runtime::DataObject<std::vector<std::string>>, "DataObject<list of string>") {
    quorvel::Runtime::DataObject<std::vector<std::string>>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(NameList, "TestNameList") {
    type.Base<quorvel::Runtime::DataObject<std::vector<std::string>>>();
}
QUORVEL_TYPE_NAMED(LiveNames, "TestLiveNames") {
    type.Base<quorvel::Runtime::DataObject<std::vector<std::string>>>();
}

namespace {

using Names = std::vector<std::string>;

class CollectionObjectTest : public ContentFixture {
protected:
    // Takes the list as JSON array text. A new path per call gives a fresh object, but the counter
    // is shared by the lists of one test.
    NameList& List(const std::string& values) {
        auto& list = Make<NameList>("data/List" + std::to_string(++_count),
                                    R"({"type": "TestNameList", "fields": {"_value": )" + values + "}}");
        list.BindEvent(Callback<const Names&>([this](const Names&) { ++notified; }));
        return list;
    }
    int notified = 0;

private:
    int _count = 0;
};

TEST_F(CollectionObjectTest, AddItemRespectsUniqueEntryAndTheNotifySwitch) {
    struct Case {
        const char* name;
        const char* item;
        bool invokeUpdate, uniqueEntry;
        Names after;
        int notifications;
    } cases[] = {
        {"present, unique: nothing at all", "a", true, true, {"a", "b"}, 0},
        {"present, not unique: appended", "a", true, false, {"a", "b", "a"}, 1},
        {"absent, unique: appended", "c", true, true, {"a", "b", "c"}, 1},
        {"absent, silent", "c", false, true, {"a", "b", "c"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter outlives the list of the previous case.
        notified = 0;
        NameList& list = List(R"(["a", "b"])");
        list.AddItem(c.item, c.invokeUpdate, c.uniqueEntry);
        EXPECT_EQ(list.Value(), c.after);
        EXPECT_EQ(notified, c.notifications);
    }
}

TEST_F(CollectionObjectTest, EditsNotifyAsDocumented) {
    NameList& list = List(R"(["b", "a", "b"])");
    // Just the first match goes: b, a, b becomes a, b.
    list.RemoveItem("b", true);
    EXPECT_EQ(list.Value(), (Names{"a", "b"}));
    list.RemoveItem("zzz", false);
    list.Sort([](const std::string& x, const std::string& y) { return x < y; });
    EXPECT_EQ(notified, 1); // sorting never notifies
    list.SetAt(0, "c");     // replacing always does
    // Value() hands out the list itself, so this edit bypasses notification; the count of 2 comes
    // from RemoveItem and SetAt.
    list.Value().push_back("direct");
    EXPECT_EQ(notified, 2);
    // Two items added in one call notify once, and the silent Clear adds nothing, which makes 3.
    list.AddRange(Names{"x", "y"}, true);
    list.Clear(false);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(notified, 3);
}

// Lists compare as objects: another list with the same items is still a new value.
TEST_F(CollectionObjectTest, SettingAListIsAChangeUnlessItIsTheOwnList) {
    NameList& list = List(R"(["a", "b"])");
    EXPECT_TRUE(list.TrySetValue(Names{"a", "b"}));
    EXPECT_EQ(notified, 1);
    // Value() refers to the object's own list, so this sets it to itself.
    EXPECT_FALSE(list.TrySetValue(list.Value()));
    EXPECT_EQ(notified, 1);
    list.SetValue(Names{"c"});
    EXPECT_EQ(list.Value(), (Names{"c"}));
    EXPECT_EQ(notified, 2);
}

TEST_F(CollectionObjectTest, RuntimeCollectionStartsEmptyWhateverTheFileHolds) {
    UseContent({{"data/Live.asset.json", R"({"type": "TestLiveNames", "fields": {"_value": ["stale"]}})"}});
    auto& live = Find<LiveNames>("data/Live");
    // The file's "stale" is dropped by the time the object can be found, and Disable empties it
    // again below.
    EXPECT_EQ(live.Count(), 0u);
    live.AddItem("x");
    live.Disable();
    EXPECT_EQ(live.Count(), 0u);
}

TEST_F(CollectionObjectTest, EntryIsInItsCollectionWhileEnabled) {
    MarkerSet set;
    // The set is a local object that no loader enables, so the test does it.
    set.Enable();
    auto& go = engine::GameObject::Create("Enemy");
    // Inactive before the component is added, so the marker is not enabled until it has its
    // collection.
    go.SetActive(false);
    Marker& marker = go.AddComponent<Marker>();
    marker.SetCollection(&set);
    int notified = 0;
    set.BindEvent(Callback<const std::vector<engine::Ref<Marker>>&>(
        [&](const std::vector<engine::Ref<Marker>>&) { ++notified; }));
    go.SetActive(true);
    ASSERT_EQ(set.Count(), 1u);
    EXPECT_EQ(set[0].Get(), &marker);
    go.SetActive(false);
    EXPECT_EQ(set.Count(), 0u);
    // One notification for entering and one for leaving.
    EXPECT_EQ(notified, 2);
}

} // namespace
