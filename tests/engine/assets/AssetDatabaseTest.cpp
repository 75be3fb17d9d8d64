/*
 * Writes small sets of content files to a temporary folder, loads them through an AssetDatabase
 * and checks either the resulting objects or the exact error. The first test follows references
 * between an asset and its named children. The error table runs one test body over many broken
 * files, each paired with its complete message. Malformed JSON is tested apart, because only part
 * of its reason is fixed.
 */
#include "TestTypes.h"
#include "tests/support/TempContent.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace engine;

namespace {

// Group refers to B, while B refers to A and back to Group. No loading order could have every
// target ready in advance, so references must resolve whatever the order. A child is addressed as
// "data/Group#A", the asset's path and then the child's name.
TEST(AssetDatabase, NestedChildrenResolveByPathAndAssetsAreEnabled) {
    TempContent content({
        {"data/Group.asset.json",
         R"({"type": "Settings", "fields": {"count": 1, "others": [{"$asset": "data/Group#B"}]},
            "children": [{"name": "A", "type": "Settings", "fields": {"count": 2}},
                         {"name": "B", "type": "Settings", "fields": {"others": [{"$asset": "data/Group#A"}, {"$asset": "data/Group"}]}}]})"},
        {"build.json", R"({"scenes": [], "preload": ["data/Group#B"]})"},
    });
    AssetDatabase db(content.Dir());
    auto* group = db.Find<Settings>("data/Group");
    auto* a = db.Find<Settings>("data/Group#A");
    auto* b = db.Find<Settings>("data/Group#B");
    ASSERT_TRUE(group && a && b);
    EXPECT_EQ(a->Name(), "A");
    EXPECT_EQ(a->Parent(), group);
    EXPECT_EQ(group->childNames, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(group->others[0].Get(), b);
    EXPECT_EQ(b->others[0].Get(), a);
    EXPECT_EQ(b->others[1].Get(), group);
    EXPECT_TRUE(group->enabledSeen && a->enabledSeen && b->enabledSeen);
    // An unknown child gives null here; it is only an error when content refers to it.
    EXPECT_EQ(db.Find("data/Group#C"), nullptr);
}

// The name also becomes the last part of the test's name, so it must be unique in the table and
// made of letters, digits or underscores.
struct ErrorCase {
    const char* name;
    std::map<std::string, std::string> files;
    std::string message; // the whole "file: path: reason"
    // ctest lists a case by its name, not a dump of its bytes.
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class AssetErrors : public ::testing::TestWithParam<ErrorCase> {};

// Compares the whole message, so a change of wording in the loader must be made in the table too.
TEST_P(AssetErrors, NameTheFileThePathAndTheReason) {
    TempContent content(GetParam().files);
    EXPECT_EQ(ContentLoadError(content), GetParam().message);
}

// List positions count from zero and point at the offending entry. In DanglingReference the null
// at 0 is accepted and the fault is at 1; in DuplicateChild and SceneListedTwice the second
// occurrence is blamed, not the first.
INSTANTIATE_TEST_SUITE_P(
    Content, AssetErrors,
    ::testing::Values(
        ErrorCase{"UnknownType",
                  {{"a/X.asset.json", R"({"type": "Nope"})"}},
                  "a/X.asset.json: /type: unknown type 'Nope'"},
        ErrorCase{"UnknownField",
                  {{"a/X.asset.json", R"({"type": "Settings", "fields": {"cuont": 1}})"}},
                  "a/X.asset.json: /fields/cuont: unknown field 'cuont' of Settings"},
        ErrorCase{"WrongValueType",
                  {{"a/X.asset.json", R"({"type": "Settings", "fields": {"count": "three"}})"}},
                  "a/X.asset.json: /fields/count: expected a whole number, found a string"},
        ErrorCase{
            "DanglingReference",
            {{"a/X.asset.json", R"({"type": "Settings", "fields": {"others": [null, {"$asset": "a/Y"}]}})"}},
            "a/X.asset.json: /fields/others/1: dangling reference: no asset 'a/Y'"},
        ErrorCase{
            "DuplicateChild",
            {{"a/X.asset.json",
              R"({"type": "Settings", "children": [{"name": "C", "type": "Settings"}, {"name": "C", "type": "Settings"}]})"}},
            "a/X.asset.json: /children/1/name: duplicate child name 'C'"},
        ErrorCase{"NotAnAssetType",
                  {{"a/X.asset.json", R"({"type": "Everything"})"}},
                  "a/X.asset.json: /type: 'Everything' is not an asset type"},
        ErrorCase{"MissingPreload",
                  {{"build.json", R"({"preload": ["a/Nothing"]})"}},
                  "build.json: /preload/0: dangling reference: no asset 'a/Nothing'"},
        ErrorCase{
            "SceneListedTwice",
            {{"s/A.scene.json", "{}"}, {"build.json", R"({"scenes": ["s/A.scene.json", "s/A.scene.json"]})"}},
            "build.json: /scenes/1: 's/A.scene.json' is listed twice"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssetDatabase, MalformedJsonIsAContentError) {
    TempContent content(std::map<std::string, std::string>{{"a/X.asset.json", R"({"type": )"}});
    try {
        AssetDatabase db(content.Dir());
        // Reached only if loading did not throw.
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "a/X.asset.json");
        // Only a fragment is matched, which leaves the rest of the reason free to carry the
        // parser's own details.
        EXPECT_NE(e.Reason().find("malformed JSON"), std::string::npos);
    }
}

} // namespace
