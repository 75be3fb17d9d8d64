/*
 * Checks that graphs survive the trip through Writer and Reader, and that the values between them
 * behave as the trip requires. Samples given as hex are read and must be written back byte for
 * byte, while EverythingGraph is written, read, compared with FindDifference and written again.
 * Further tests look at what the reader made of single samples, at object identity, at the text of
 * a reported difference and at graphs the writer must refuse. DecimalNumber's parser and printer
 * are tested on their own. Apart from the parameterised samples, each test builds its own graphs,
 * so the order of tests does not matter.
 */
#include "FormatterSamples.h"
#include "SampleGraphs.h"

#include "engine/nrbf/GraphDiff.h"
#include "engine/nrbf/GraphError.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <gtest/gtest.h>

using namespace engine::nrbf;
using namespace nrbf_test;

namespace {

class FormatterSampleTest : public testing::TestWithParam<FormatterSample> {};

TEST_P(FormatterSampleTest, WritesBackTheFormattersBytes) {
    const std::vector<std::uint8_t> bytes = FromHex(GetParam().hex);
    const Graph graph = Reader().Read(bytes);
    // Stricter than comparing graphs: ids, record kinds and their order must all come out as in
    // the sample, although Graph is the only thing handed from reader to writer.
    EXPECT_EQ(Writer().Write(graph), bytes);
}

INSTANTIATE_TEST_SUITE_P(Samples, FormatterSampleTest,
                         testing::Values(STRUCT_ARRAY, CLASS_MEMBERS, REPEATED_OBJECT),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderTest, ReadsStructsInPlaceAndBoxedValues) {
    const Graph g = Reader().Read(FromHex(STRUCT_ARRAY.hex));
    const ArrayObject& entries = g.AsArray(g.Root());
    ASSERT_EQ(entries.elements.size(), 3u);
    EXPECT_EQ(entries.elementType, MemberType::Class("Q.Saving.Entry", Lib("e")));

    const Value first = entries.elements[0];
    // valueType tells a struct stored in place from a class instance. The entries are structs,
    // whereas the Rec held by the second one's "value" is not.
    EXPECT_TRUE(g.AsInstance(first).valueType);
    EXPECT_EQ(g.AsString(g.Member(first, "key")), "k1");
    EXPECT_EQ(g.Member(first, "value"), Value::Single(1.5f));

    const Value rec = g.Member(entries.elements[1], "value");
    EXPECT_FALSE(g.AsInstance(rec).valueType);
    EXPECT_EQ(g.ClassOf(rec).name, "Q.Saving.Rec");
    EXPECT_EQ(g.ClassOf(rec).library, Lib("e"));
    EXPECT_EQ(g.Member(rec, "opened"), Value::Boolean(true));
    EXPECT_EQ(g.AsString(g.Member(entries.elements[2], "value")), "str");
}

TEST(ReaderTest, ReadsOneInstanceReachedThreeTimesAsOneObject) {
    const Graph g = Reader().Read(FromHex(REPEATED_OBJECT.hex));
    const ArrayObject& items = g.AsArray(g.Root());
    ASSERT_EQ(items.elements.size(), 5u);
    // Comparing two Values that point at objects compares identity, not content, so equality here
    // means one shared instance and not three equal ones.
    EXPECT_EQ(items.elements[0], items.elements[1]);
    EXPECT_EQ(items.elements[0], items.elements[3]);
    EXPECT_EQ(g.AsString(items.elements[4]), "c");
}

TEST(RoundTripTest, EveryKindOfValueSurvivesWriteAndRead) {
    const Graph original = EverythingGraph();
    const std::vector<std::uint8_t> bytes = Writer().Write(original);
    const Graph read = Reader().Read(bytes);
    EXPECT_EQ(FindDifference(original, read), std::nullopt);
    // Writing the graph that was read must give the same bytes again; this also catches an order
    // or numbering that FindDifference would not see.
    EXPECT_EQ(Writer().Write(read), bytes);
}

TEST(RoundTripTest, EqualStringsStaySeparateAndSharedOnesShared) {
    const Graph read = Reader().Read(Writer().Write(EverythingGraph()));
    const ArrayObject& root = read.AsArray(read.Root());
    // Relies on EverythingGraph placing its two linked nodes first in the root array.
    const Value first = root.elements[0];
    const Value second = root.elements[1];
    EXPECT_EQ(read.Member(first, "next"), second);
    EXPECT_EQ(read.Member(second, "next"), first);
    // Two strings with the text "same" were added separately. Merging them would still pass the
    // text comparison below, so the handles must differ as well.
    EXPECT_NE(read.Member(second, "name"), read.Member(second, "tag"));
    EXPECT_EQ(read.AsString(read.Member(second, "name")), read.AsString(read.Member(second, "tag")));
}

TEST(GraphTest, AStringCopiedWithinItsGraphSurvivesTheGraphGrowing) {
    // Strings share one buffer; adding a copy of one of them may move that buffer meanwhile.
    Graph g;
    Value last = g.AddString("seed-0123456789");
    // The argument comes from the very storage AddString appends to. With 15 characters a time,
    // 200 copies add 3000, enough to force growth more than once; a source read after the move
    // would give wrong text.
    for (int i = 0; i < 200; ++i)
        last = g.AddString(g.StringAt(last.Id()));
    EXPECT_EQ(g.StringAt(last.Id()), "seed-0123456789");
    EXPECT_EQ(g.AsString(g.AddString("")), "");
    // Id 0 is the first string added; growth must leave earlier entries and their ids intact.
    EXPECT_EQ(g.StringAt(0), "seed-0123456789");
}

TEST(RoundTripTest, DifferenceNamesThePath) {
    Graph changed = EverythingGraph();
    const Value first = changed.AsArray(changed.Root()).elements[0];
    const Value pos = changed.Member(first, "pos");
    // Index 1 is y, in the order in which Game.Vec declares its members. The expected path below
    // takes its names from the classes and prints the first argument's value on the left.
    changed.InstanceAt(pos.Id()).values[1] = Value::Single(2.5f);
    const auto difference = FindDifference(EverythingGraph(), changed);
    ASSERT_TRUE(difference.has_value());
    EXPECT_EQ(*difference, "root[0].pos.y: Single 2 vs Single 2.5");
}

TEST(WriterTest, RefusesGraphsNoFormatterWrites) {
    struct Case {
        const char* name;
        Graph graph;
        const char* message;
    };
    std::vector<Case> cases;
    {
        Graph g;
        g.SetRoot(Value::Int32(5));
        cases.push_back(
            {"primitive root", std::move(g), "the root must be a class instance, an array or a string"});
    }
    {
        Graph g;
        const ClassId c =
            g.AddClass({Lib("G"), "G.A", {{"count", MemberType::Primitive(PrimitiveType::Int32)}}});
        // Building the graph with a value of the wrong type must succeed; the mismatch is for
        // Write to report.
        g.SetRoot(g.AddInstance(c, {Value::Single(1)}));
        cases.push_back({"wrong primitive", std::move(g), "G.A.count is declared Int32 but holds Single 1"});
    }
    {
        Graph g;
        const ClassId c = g.AddClass({Lib("G"), "G.A", {{"name", MemberType::String()}}});
        g.SetRoot(g.AddInstance(c, {Value::Int32(1)}));
        cases.push_back({"string member", std::move(g), "G.A.name is declared String but holds Int32 1"});
    }
    {
        Graph g;
        const ClassId c = g.AddClass({Lib("G"), "G.S", {{"self", MemberType::Class("G.S", Lib("G"))}}});
        // The struct needs an id before it can refer to itself, so it is added with an empty slot
        // that is filled afterwards. Value types are written inline, so following this one would
        // not end without the depth limit of 256.
        const Value s = g.AddInstance(c, {Value()}, true);
        g.InstanceAt(s.Id()).values[0] = s;
        g.SetRoot(g.AddArray(ArrayObject::Single(MemberType::Object(), {s})));
        cases.push_back({"struct in itself", std::move(g),
                         "G.S.self: value types nested deeper than 256; a value type cannot contain itself"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Writer().Write(c.graph);
            ADD_FAILURE() << "no error";
        } catch (const GraphError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(DecimalNumberTest, ParsesAndPrintsTheFormattersText) {
    struct Case {
        const char* text;
        const char* printed; // nullptr when refused
    };
    // The bounds are those of a 96-bit integer with up to 28 decimals: 2^96 - 1 parses and one
    // more is refused, as is a 29th decimal. Trailing zeros are kept, so 2.50 does not become 2.5,
    // while negative zero loses its sign but not its scale.
    const Case cases[] = {
        {"0", "0"},
        {"2.50", "2.50"},
        {"-1.5", "-1.5"},
        {"-0.0", "0.0"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        {"79228162514264337593543950336", nullptr},
        {"0.00000000000000000000000000001", nullptr},
        {"1.", nullptr},
        {".5", nullptr},
        {"1e3", nullptr},
        {"+1", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DecimalNumber d;
        const bool parsed = DecimalNumber::TryParse(c.text, d);
        // Stops at a mismatch, because d holds nothing worth printing when parsing went other than
        // expected.
        ASSERT_EQ(parsed, c.printed != nullptr);
        if (parsed) {
            EXPECT_EQ(d.ToString(), c.printed);
        }
    }
}

} // namespace
