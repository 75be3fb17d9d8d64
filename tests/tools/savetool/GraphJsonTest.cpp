/*
 * Checks that the JSON form of a serialized object graph loses nothing on the way out and back.
 * Fixture files are read into a graph, dumped as JSON, parsed and written again, and the bytes
 * must match; a graph built in memory takes the same trip without the binary steps. Other tests
 * pin parts of the dumped text and the path given in errors for bad documents. The last test
 * drives the command-line program through the shell, leaving its files in the test temporary
 * directory.
 */
#include "../../engine/nrbf/InteropFixtures.h"
#include "../../engine/nrbf/SampleGraphs.h"

#include "engine/nrbf/GraphDiff.h"
#include "engine/nrbf/GraphError.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "tools/savetool/GraphJson.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace engine::nrbf;
using namespace nrbf_test;

namespace {

// Stream buffer iterators copy every byte, where formatted input would skip whitespace. A file
// that cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FixtureJsonTest : public testing::TestWithParam<InteropFixture> {};

// Whatever the writer needs to rebuild the file has to survive in the JSON, since equal bytes are
// required and not merely an equivalent graph.
TEST_P(FixtureJsonTest, EncodeOfDumpGivesTheFormattersBytes) {
    const std::vector<std::uint8_t> bytes = ReadFile(FixturePath(GetParam().name));
    const std::string json = savetool::DumpJson(Reader().Read(bytes));
    EXPECT_EQ(Writer().Write(savetool::ParseJson(json)), bytes);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureJsonTest, testing::ValuesIn(InteropFixtures()),
                         [](const auto& info) { return info.param.name; });

// FindDifference gives nullopt when it finds none; otherwise the failure shows the difference it
// returned.
TEST(GraphJsonTest, EveryKindOfValueSurvivesDumpAndParse) {
    const Graph original = EverythingGraph();
    EXPECT_EQ(FindDifference(savetool::ParseJson(savetool::DumpJson(original)), original), std::nullopt);
}

TEST(GraphJsonTest, DumpShowsTypesLibrariesAndValues) {
    const std::string json = savetool::DumpJson(Reader().Read(ReadFile(FixturePath("item_records"))));
    // Spacing and key order are part of the expectation. The root refers to id 0, the array listed
    // first, whose first element refers to id 1, the entry looked for below.
    const std::string expectedStart = R"({
  "format": "nrbf-graph",
  "version": 1,
  "root": {
    "$ref": 0
  },
  "objects": [
    {
      "id": 0,
      "array": {
        "class": "quorvel.Runtime.Saving.AdaptableSave+Entry",
        "library": "quorvel.Runtime, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
      },
      "elements": [
        {
          "$ref": 1
        },)";
    // Compares only as many characters as the expected text has, so later objects do not matter
    // here.
    EXPECT_EQ(json.substr(0, expectedStart.size()), expectedStart);
    // The string member carries its value in place, while the member declared as Object points to
    // another entry by its id, 6.
    EXPECT_NE(json.find(R"({
      "id": 1,
      "class": "quorvel.Runtime.Saving.AdaptableSave+Entry",
      "library": "quorvel.Runtime, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
      "valueType": true,
      "members": [
        {
          "name": "key",
          "type": "String",
          "value": "0b1f8c52-3f4e-4a8e-9d6c-1a2b3c4d5e6f"
        },
        {
          "name": "value",
          "type": "Object",
          "value": {
            "$ref": 6
          }
        }
      ]
    },)"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("name": "opened",
          "type": "Boolean",
          "value": true)"),
              std::string::npos);
}

TEST(GraphJsonTest, BoxedPrimitivesNameTheirType) {
    const std::string json = savetool::DumpJson(Reader().Read(ReadFile(FixturePath("primitives"))));
    // These values are easily damaged: the zero has to keep its minus sign, the decimal is a
    // string so that 2.50 keeps its last digit, and the UInt64 is above the signed 64-bit maximum
    // of about 9.22e18.
    for (const char* text :
         {R"("Single": -0.0)", R"("Decimal": "2.50")", R"("Char": "é")", R"("UInt64": 18000000000000000000)",
          R"("ticks": 638000000000000000,)", R"("kind": "Utc")", R"("Infinity")", R"(55357)"}) {
        EXPECT_NE(json.find(text), std::string::npos) << text;
    }
}

TEST(GraphJsonTest, RefusesBadDocumentsWithTheirPath) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message is the start of the expected error, beginning with the path to the fault where
    // the text is valid JSON. 300000000000 is refused because an Int32 ends at 2147483647, and 1.5
    // because it is not whole.
    const Case cases[] = {
        {"[", "not JSON: "},
        {R"({"format": "other"})", "$: not an nrbf-graph document of version 1"},
        {R"({"format": "nrbf-graph", "version": 1, "root": {"$ref": 3}, "objects": []})",
         "$.root: no object has id 3"},
        {R"({"format": "nrbf-graph", "version": 1, "root": {"$ref": 0}, "objects": [
            {"id": 0, "class": "C", "members": [{"name": "n", "type": "Int32", "value": 1.5}]}]})",
         "$.objects[0].members[0].value: expected an integer in range"},
        {R"({"format": "nrbf-graph", "version": 1, "root": {"$ref": 0}, "objects": [
            {"id": 0, "class": "C", "members": [{"name": "n", "type": "Int9", "value": 1}]}]})",
         "$.objects[0].members[0].type: unknown type \"Int9\""},
        {R"({"format": "nrbf-graph", "version": 1, "root": {"$ref": 0}, "objects": [
            {"id": 0, "array": "Object", "elements": [{"Int32": 300000000000}]}]})",
         "$.objects[0].elements[0].Int32: expected an integer in range"},
        {R"({"format": "nrbf-graph", "version": 1, "root": {"$ref": 0}, "objects": [
            {"id": 0, "string": "a"}, {"id": 0, "string": "b"}]})",
         "$.objects[1].id: id 0 is used twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            savetool::ParseJson(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const GraphError& e) {
            // Only the beginning is compared, which leaves room for the JSON parser's own wording
            // after "not JSON: ".
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.message).size()), c.message);
        }
    }
}

TEST(SavetoolProgramTest, DumpEditEncode) {
    const std::string tool = SAVETOOL_PATH;
    const std::string dir = testing::TempDir();
    const std::string json = dir + "/items.json";
    const std::string out = dir + "/items.save";
    // Paths stand in single quotes so that spaces survive the shell. The step is an ASSERT because
    // the rest of the test needs the file it writes.
    ASSERT_EQ(
        std::system(("'" + tool + "' dump '" + FixturePath("item_records") + "' > '" + json + "'").c_str()),
        0);
    ASSERT_EQ(std::system(("'" + tool + "' encode '" + json + "' '" + out + "'").c_str()), 0);
    // The unedited round trip is checked first, so a later difference can come only from the edit.
    EXPECT_EQ(ReadFile(out), ReadFile(FixturePath("item_records")));

    // A player's repair: close an item by editing one value.
    std::ifstream in(json);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Must match the dump's line breaks and indentation exactly. The search stops at the first
    // match, which has to belong to the first item, as that is the one read back below.
    const std::string opened =
        "\"name\": \"opened\",\n          \"type\": \"Boolean\",\n          \"value\": true";
    const std::size_t at = text.find(opened);
    ASSERT_NE(at, std::string::npos);
    // The matched text ends in "true", so stepping back four characters from its end replaces just
    // that word.
    text.replace(at + opened.size() - 4, 4, "false");
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the tool opens it.
    std::ofstream(json) << text;
    ASSERT_EQ(std::system(("'" + tool + "' encode '" + json + "' '" + out + "'").c_str()), 0);
    const Graph edited = Reader().Read(ReadFile(out));
    // Follows the dump's structure: the root array's first element is an entry, and its "value"
    // member leads to the record holding "opened".
    const Value record = edited.Member(edited.AsArray(edited.Root()).elements[0], "value");
    EXPECT_EQ(edited.Member(record, "opened"), Value::Boolean(false));

    // On POSIX, system returns a wait status with the exit code in the second byte, so 256 shifted
    // right by 8 is 1. Input that is not a save file must exit with 1, and a call without
    // arguments with 2.
    EXPECT_EQ(std::system(("'" + tool + "' dump '" + json + "' 2> /dev/null").c_str()) >> 8, 1);
    EXPECT_EQ(std::system(("'" + tool + "' 2> /dev/null").c_str()) >> 8, 2);
}

} // namespace
