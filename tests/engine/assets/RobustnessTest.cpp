// Damaged content ends in a ContentError naming the file and place, never a crash, a hang or a
// flood of memory.
#include "TestTypes.h"
#include "tests/support/TempContent.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

using BadContent = ContentErrorCase;

// Each case is a set of files with the one message it must give. The limits named in the messages
// are part of the expectation, so changing a limit in the loader means changing the case.
class DamagedContent : public ::testing::TestWithParam<BadContent> {};

// The exact comparison also shows which check fired first when a file breaks several limits at
// once.
TEST_P(DamagedContent, IsAContentErrorWithFileAndPlace) {
    EXPECT_EQ(ContentCaseError(GetParam()), GetParam().message);
}

// Repeats open, places inner and repeats close the same number of times: "[", "x", "]" and 3 give
// "[[[x]]]". With an empty close it is a plain repeat, which the table uses for long lists and for
// the long paths in expected messages.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += open;
    s += inner;
    for (int i = 0; i < depth; ++i)
        s += close;
    return s;
}

// A prefab holding twenty instances of another.
std::string Fanout(const std::string& inner) {
    // Builds the list of instances with a comma before all but the first, since JSON allows no
    // trailing comma.
    std::string children;
    for (int i = 0; i < 20; ++i)
        children += std::string(i ? "," : "") + R"({"prefab": ")" + inner + R"("})";
    // Chained four times, P0 to P3, this asks for 20 * 20 * 20 * 20 = 160000 leaves from five tiny
    // files, which is past the limit of 100000 objects. No single file looks large, so the limit
    // has to count what is built.
    return R"({"root": {"name": "Fan", "children": [)" + children + "]}}";
}

// The expected positions follow from the limits. Each "branches" step adds an object and a list,
// so 32 steps use up 64 levels. The file of 300001 empty objects holds four values before the
// first entry: the root, the type, the fields and the list. Entries 0 to 262139 then fill the
// limit of 262144, and entry 262140 is the first too many. That file also breaks the list limit of
// 4096, so the count of values is checked first. 1e300 fits a double but not a float, so it fails
// only when the field is read.
INSTANTIATE_TEST_SUITE_P(
    Content, DamagedContent,
    ::testing::Values(
        BadContent{
            "NumberTooLargeForADouble",
            {{"a/X.asset.json", R"({"type": "Settings", "fields": {"count": 1e999}})"}, {"build.json", "{}"}},
            "a/X.asset.json: /fields/count: number 1e999 is out of range"},
        BadContent{
            "NumberTooLargeInAList",
            {{"scenes/Bad.scene.json",
              R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"numbers": [1, 2, -1e999]}}]}]})"}},
            "scenes/Bad.scene.json: /objects/0/components/0/fields/numbers/2: number -1e999 is out of range"},
        BadContent{
            "NumberTooLargeForAFloat",
            {{"scenes/Bad.scene.json",
              R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"real": 1e300}}]}]})"}},
            "scenes/Bad.scene.json: /objects/0/components/0/fields/real: number 1e+300 is out of range for "
            "float"},
        BadContent{
            "WholeNumberTooLarge",
            {{"scenes/Bad.scene.json",
              R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"big": 1e30}}]}]})"}},
            "scenes/Bad.scene.json: /objects/0/components/0/fields/big: number 1e+30 is out of range for "
            "long"},
        BadContent{"PrefabContainingItself",
                   {{"p/A.prefab.json", R"({"root": {"name": "A", "children": [{"prefab": "p/A"}]}})"},
                    {"scenes/Bad.scene.json", R"({"objects": [{"prefab": "p/A"}]})"}},
                   "p/A.prefab.json: /root/children/0/prefab: prefab instance cycle: p/A -> p/A"},
        BadContent{"PrefabsContainingEachOther",
                   {{"p/A.prefab.json", R"({"root": {"name": "A", "children": [{"prefab": "p/B"}]}})"},
                    {"p/B.prefab.json", R"({"root": {"prefab": "p/A"}})"},
                    {"scenes/Bad.scene.json", R"({"objects": [{"prefab": "p/B"}]})"}},
                   "p/A.prefab.json: /root/children/0/prefab: prefab instance cycle: p/B -> p/A -> p/B"},
        BadContent{
            "PrefabCycleReachedFromAnAsset",
            {{"p/A.prefab.json",
              R"({"root": {"name": "A", "components": [{"type": "Everything"}], "children": [{"prefab": "p/A"}]}})"},
             {"a/W.asset.json",
              R"({"type": "Settings", "fields": {"part": {"$asset": "p/A", "component": "Everything"}}})"},
             {"build.json", "{}"}},
            "p/A.prefab.json: /root/children/0/prefab: prefab instance cycle: p/A -> p/A"},
        BadContent{
            "ObjectsNestedTenThousandDeep",
            {{"scenes/Bad.scene.json",
              R"({"objects": [)" + Nested(R"({"name": "n", "children": [)", "{}", "]}", 10000) + "]}"}},
            "scenes/Bad.scene.json: /objects/0" + Nested("/children/0", "", "", 256) +
                ": objects are nested deeper than 256 levels"},
        BadContent{
            "RecordsNestedDeep",
            {{"scenes/Bad.scene.json",
              R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"tree": )" +
                  Nested(R"({"branches": [)", "{}", "]}", 5000) + "}}]}]}"}},
            "scenes/Bad.scene.json: /objects/0/components/0/fields/tree" + Nested("/branches/0", "", "", 32) +
                ": values are nested deeper than 64 levels"},
        BadContent{"ListLongerThanAnyRealOne",
                   {{"a/X.asset.json", R"({"type": "Settings", "fields": {"others": [)" +
                                           Nested("null,", "", "", 10000) + "null]}}"},
                    {"build.json", "{}"}},
                   "a/X.asset.json: /fields/others: a list holds at most 4096 values, found 10001"},
        BadContent{"ValuesPastWhatAFileMayHold",
                   {{"a/X.asset.json", R"({"type": "Settings", "fields": {"others": [)" +
                                           Nested("{},", "", "", 300000) + "{}]}}"},
                    {"build.json", "{}"}},
                   "a/X.asset.json: /fields/others/262140: the file holds more than 262144 JSON values"},
        BadContent{"PrefabInstancesMultiplying",
                   {{"p/P0.prefab.json", Fanout("p/P1")},
                    {"p/P1.prefab.json", Fanout("p/P2")},
                    {"p/P2.prefab.json", Fanout("p/P3")},
                    {"p/P3.prefab.json", Fanout("p/P4")},
                    {"p/P4.prefab.json", R"({"root": {"name": "Leaf"}})"},
                    {"scenes/Bad.scene.json", R"({"objects": [{"prefab": "p/P0"}]})"}},
                   "p/P4.prefab.json: /root: this builds more than 100000 objects"}),
    [](const auto& info) { return std::string(info.param.name); });

// The list would also break the limits on values and list length, so getting the size message
// shows that the size is checked before them.
TEST(DamagedContent, FilesOverTheSizeLimitAreRefusedBeforeParsing) {
    std::string big = R"({"type": "Settings", "fields": {"others": [)";
    // Stops at the first size above the limit. Each step adds five bytes, so the file is only
    // slightly too large.
    while (big.size() <= static_cast<size_t>(SceneFile::MAX_FILE_BYTES))
        big += "null,";
    big += "null]}}";
    TempContent content({{"a/Big.asset.json", big}});
    // The message reports the actual size, which is taken from the string rather than written out.
    // The path is "/" because the fault belongs to the whole file.
    EXPECT_EQ(ContentLoadError(content), "a/Big.asset.json: /: the file is " + std::to_string(big.size()) +
                                             " bytes; content files may be at most 16777216 bytes");
}

// A template that spawns itself when it wakes would never end: the second spawn is refused.
TEST(DamagedContent, ATemplateSpawningItselfWhileItWakesIsRefused) {
    // The engine has to exist before the database and outlive it, so it is declared first.
    Engine engine;
    std::map<std::string, std::string> files{
        {"p/Echo.prefab.json",
         R"({"root": {"name": "Echo", "components": [{"type": "Spawner", "fields": {"spawn": {"$asset": "p/Echo"}}}]}})"}};
    TempContent content(files);
    AssetDatabase db(content.Dir());
    // Must be in place before the copy is made, because the error is logged during Instantiate.
    LogCapture log;
    // The copy wakes inside this call, and its Awake tries to spawn the same template again. The
    // refusal is thrown within Awake and logged, so Instantiate still returns the outer copy.
    GameObject& copy = GameObject::Instantiate(db.FindPrefab("p/Echo")->Template());
    EXPECT_EQ(copy.GetComponent<Spawner>()->spawned, 0) << "its Awake stopped at the refused spawn";
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Exception in Spawner.Awake on 'Echo(Clone)': 'Echo(Clone)' spawns a copy of "
                             "itself while a copy of it wakes; nothing was made"));
    // Only the outer copy is in the scene. The refused spawn left nothing behind, and the template
    // is not counted among the scene's roots.
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 1);
}

} // namespace
