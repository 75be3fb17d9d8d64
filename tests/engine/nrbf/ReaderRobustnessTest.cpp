// The reader against damaged and hostile streams: every failure is a FormatError with the byte
// offset and the reason, never a crash, a hang or an allocation the stream cannot fill.
#include "InteropFixtures.h"
#include "tests/support/AllocationProbe.h"

#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/GraphDiff.h"
#include "engine/nrbf/GraphError.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine::nrbf;
using namespace nrbf_test;

namespace {

// Istreambuf iterators copy raw bytes without skipping whitespace, and binary mode keeps newlines
// untranslated, so offsets in the vector are offsets in the file. A file that cannot be opened
// raises nothing here: it comes back as an empty vector, which a caller can test for.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stream builder for hand-made records.
struct Bytes {
    std::vector<std::uint8_t> data;
    // The builder calls return *this so that records chain. On a temporary such as Bytes().U8(0)
    // that reference dies with the full expression, so the result has to be copied into a Bytes,
    // as the uses below do, and not bound to a reference.
    Bytes& U8(std::uint8_t b) {
        data.push_back(b);
        return *this;
    }
    Bytes& I32(std::int32_t v) {
        // Little-endian, lowest byte first: 1000 becomes E8 03 00 00. The cast to unsigned comes
        // before the shift so that negative ids and lengths give their two's complement bytes, -1
        // being four times FF.
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& Text(const std::string& s) {
        // NRBF lengths take seven bits a byte, with the top bit meaning that more follow. One byte
        // is therefore right up to 127 characters; a longer text would need a longer prefix than
        // this writes.
        U8(static_cast<std::uint8_t>(s.size()));
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    // One type byte and four 32-bit fields make 17 bytes: the root id sits at offset 1, the major
    // version at 9 and the first record after the header at 17. The expected offsets further down
    // are counted from that.
    Bytes& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& End() { return U8(11); }
};

// 56 characters, so it still fits the one-byte length that Text writes.
const std::string LIBRARY = "L, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// What the decoder counted while filling the slots is what a pass over the graph finds.
void ExpectCountsOfAPass(const Graph& graph, const SlotCounts& counts) {
    std::vector<std::uint8_t> references;
    // CountReferences fills the vector and returns a size; the same slot size goes to SizeWith
    // below, or the two results could not be compared.
    const std::size_t size = graph.CountReferences(references, sizeof(Value));
    EXPECT_EQ(counts.references, references);
    EXPECT_EQ(graph.SizeWith(counts, sizeof(Value)), size);
}

// Outcome of one damaged read: a FormatError, or a graph that writes and reads back the same.
void ExpectErrorOrSoundGraph(const std::vector<std::uint8_t>& bytes) {
    Graph graph;
    SlotCounts counts;
    try {
        // Only FormatError is caught. Any other exception, a GraphError or bad_alloc included,
        // leaves the helper and fails the test.
        graph = Reader().Read(bytes, counts);
    } catch (const FormatError& e) {
        // Equality is allowed: a reader that runs out of input reports the position just past the
        // last byte.
        ASSERT_LE(e.Offset(), bytes.size());
        return;
    }
    ExpectCountsOfAPass(graph, counts);
    std::vector<std::uint8_t> again;
    try {
        again = Writer().Write(graph);
    } catch (const GraphError&) {
        return; // e.g. a reference that now points a String member at a class instance
    }
    // Outside both try blocks on purpose: once the writer has accepted the graph, its own output
    // must be readable, so a FormatError here escapes and fails the test.
    EXPECT_EQ(FindDifference(graph, Reader().Read(again)), std::nullopt);
}

class DamagedFixtureTest : public testing::TestWithParam<InteropFixture> {};

TEST_P(DamagedFixtureTest, EveryTruncationFailsWithItsOffset) {
    const std::vector<std::uint8_t> bytes = ReadFile(FixturePath(GetParam().name));
    ASSERT_FALSE(bytes.empty());
    // Starts with the empty prefix and stops one byte short of the whole file. Each prefix lacks
    // at least the final message end byte, so none may be accepted, and no reported offset may lie
    // beyond the cut.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<std::uint8_t> prefix(bytes.begin(),
                                               bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        try {
            Reader().Read(prefix);
            ADD_FAILURE() << "a stream cut at byte " << cut << " was accepted";
        } catch (const FormatError& e) {
            ASSERT_LE(e.Offset(), cut);
        }
    }
}

TEST_P(DamagedFixtureTest, SingleByteFlipsFailOrGiveASoundGraph) {
    const std::vector<std::uint8_t> bytes = ReadFile(FixturePath(GetParam().name));
    // Long uniform string payloads add time, not cases: flip the first and last 2 KiB.
    const std::size_t head = std::min<std::size_t>(bytes.size(), 2048);
    // With 5000 bytes, head is 2048 and tail 2952, so the loop jumps from 2047 to 2952. Up to 4096
    // bytes the two are equal and the jump is an ordinary step, which covers the whole file; at
    // 2048 or less, both equal the size and the loop ends there.
    const std::size_t tail = bytes.size() > 4096 ? bytes.size() - 2048 : head;
    for (std::size_t at = 0; at < bytes.size(); at = (at + 1 == head ? tail : at + 1)) {
        // Lowest bit, highest bit and all bits: a record type 06 turns into 07, 86 and F9. That
        // gives a neighbouring value, a large or negative one and the complement.
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            std::vector<std::uint8_t> damaged = bytes;
            damaged[at] ^= mask;
            SCOPED_TRACE("byte " + std::to_string(at) + " ^ " + std::to_string(mask));
            ExpectErrorOrSoundGraph(damaged);
            // An ASSERT inside the helper returns from the helper alone, so the loop has to ask
            // whether one failed; otherwise the same defect would be reported for thousands of
            // bytes.
            if (HasFatalFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DamagedFixtureTest, testing::ValuesIn(InteropFixtures()),
                         [](const auto& info) { return info.param.name; });

TEST(ReaderErrorTest, NamesTheOffsetAndTheDefect) {
    struct Case {
        const char* name;
        Bytes stream;
        std::size_t offset;
        const char* reason;
    };
    const Bytes header = Bytes().Header();
    // Puts the records behind a valid header, so the first byte of the tail is at offset 17.
    auto after = [&](Bytes tail) {
        Bytes b = header;
        b.data.insert(b.data.end(), tail.data.begin(), tail.data.end());
        return b;
    };
    // Offsets follow from the field sizes. In "duplicate id" the first string record takes 1 type
    // byte, 4 id bytes, 1 length byte and 1 character from 17, so the second starts at 24. Some
    // errors point at the record's start, others at the field at fault: "two billion Int32s"
    // reports 17, though the length itself is at 22, while "negative array length" reports 22.
    // "string past the end" reports 23, the first payload byte, but bad UTF-8 reports 22, where
    // the length prefix stands.
    const Case cases[] = {
        {"empty", Bytes(), 0, "record type needs 1 bytes, 0 remain"},
        {"no header", Bytes().U8(11), 0, "the stream does not open with a stream header"},
        {"version", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0), 9, "format version 2.0 is not 1.0"},
        {"no message end", after(Bytes().U8(6).I32(1).Text("a")), 24, "record type needs 1 bytes, 0 remain"},
        {"trailing bytes", after(Bytes().U8(6).I32(1).Text("a").End().U8(0)), 25,
         "1 bytes follow the message end"},
        {"unknown record", after(Bytes().U8(40)), 17, "a record type 40 cannot stand between objects"},
        {"method call", after(Bytes().U8(21)), 17,
         "method call and return records are remoting messages, not object graphs"},
        {"reference at top", after(Bytes().U8(9).I32(1)), 17,
         "a reference record cannot stand between objects"},
        {"root never defined", after(Bytes().U8(6).I32(2).Text("a").End()), 1,
         "root object id 1 is never defined"},
        {"duplicate id", after(Bytes().U8(6).I32(1).Text("a").U8(6).I32(1).Text("b").End()), 24,
         "object id 1 defined twice"},
        {"id zero", after(Bytes().U8(6).I32(0).Text("a").End()), 17, "object id 0 is reserved for null"},
        {"bad UTF-8", after(Bytes().U8(6).I32(1).U8(2).U8(0xC3).U8(0x28).End()), 22,
         "string is not valid UTF-8"},
        {"overlong UTF-8", after(Bytes().U8(6).I32(1).U8(2).U8(0xC0).U8(0xAF).End()), 22,
         "string is not valid UTF-8"},
        {"length past 2^31", after(Bytes().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F)), 22,
         "string has a length past 2^31-1"},
        {"string past the end", after(Bytes().U8(6).I32(1).U8(0x7F).U8('a')), 23,
         "string needs 127 bytes, 1 remain"},
        {"dangling reference", after(Bytes().U8(16).I32(1).I32(1).U8(9).I32(7).End()), 26,
         "reference to object id 7 that the stream never defines"},
        {"unknown metadata", after(Bytes().U8(1).I32(1).I32(5).End()), 22,
         "metadata id 5 names no earlier class"},
        {"unknown library", after(Bytes().U8(3).I32(1).Text("C").I32(0).I32(4).End()), 28,
         "library id 4 was not defined before its use"},
        {"duplicate member", after(Bytes().U8(2).I32(1).Text("C").I32(2).Text("m").Text("m")), 30,
         "member m appears twice"},
        {"members past the end", after(Bytes().U8(2).I32(1).Text("C").I32(1000)), 24,
         "1000 members cannot fit in the 0 bytes that remain"},
        {"negative array length", after(Bytes().U8(16).I32(1).I32(-1)), 22, "array length is negative (-1)"},
        {"nulls overflow the array", after(Bytes().U8(16).I32(1).I32(2).U8(13).U8(3)), 26,
         "a run of 3 nulls does not fit the 2 elements left"},
        {"nulls in a class", after(Bytes().U8(2).I32(1).Text("C").I32(1).Text("m").U8(13).U8(1)), 30,
         "a run of nulls outside an array"},
        {"boolean 2", after(Bytes().U8(15).I32(1).I32(1).U8(1).U8(2).End()), 27,
         "Boolean value 2 is neither 0 nor 1"},
        {"bad decimal", after(Bytes().U8(15).I32(1).I32(1).U8(5).Text("1e5").End()), 27,
         "Decimal value \"1e5\" is not a decimal"},
        {"char past U+FFFF",
         after(Bytes().U8(16).I32(1).I32(1).U8(8).U8(3).U8(0xF0).U8(0x9F).U8(0x98).U8(0x80)), 28,
         "a Char cannot hold a character past U+FFFF"},
        {"primitive type 18", after(Bytes().U8(15).I32(1).I32(1).U8(18)), 26,
         "element primitive type 18 is not a primitive type"},
        {"string in an Int32[] slot",
         after(Bytes().U8(4).I32(1).Text("C").I32(1).Text("m").U8(7).U8(8).U8(6).I32(2).Text("s")), 32,
         "a string record cannot fill a slot declared Int32[]"},
        {"rank 2 single array", after(Bytes().U8(7).I32(1).U8(0).I32(2)), 23,
         "array rank 2 does not suit its shape"},
        {"two billion Int32s", after(Bytes().U8(15).I32(1).I32(2000000000).U8(8)), 17,
         "array of 2000000000 elements is longer than the limit of 1048576"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Reader().Read(c.stream.data);
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& e) {
            // The reason is compared whole, so rewording a message in the reader means changing
            // this table too. The what() text must be built from the same offset and reason.
            EXPECT_EQ(e.Reason(), c.reason);
            EXPECT_EQ(e.Offset(), c.offset);
            EXPECT_EQ(std::string(e.what()),
                      "invalid NRBF stream at byte " + std::to_string(c.offset) + ": " + c.reason);
        }
    }
}

TEST(ReaderLimitTest, ArraysClaimingTwoBillionElementsAllocateOnlyWhatTheStreamFills) {
    // Both element limits are opened as wide as they go, so a refusal can come only from the bytes
    // that are really there.
    ReaderLimits open;
    open.maxArrayLength = 2147483647;
    open.maxTotalElements = ~std::size_t{0};
    const Bytes header = Bytes().Header();
    struct Case {
        const char* name;
        Bytes tail;
        const char* reason;
    };
    // Int32 elements have a fixed size, so 2000000000 * 4 bytes can be refused before any is read.
    // Object and string elements are records of their own; there the reader gets through the nulls
    // (type 10) present and fails when the next record type is missing. The rectangular case
    // reaches the same count as 50000 * 40000.
    const Case cases[] = {
        {"Int32", Bytes().U8(15).I32(1).I32(2000000000).U8(8).I32(5),
         "2000000000 Int32 elements need at least 8000000000 bytes, 4 remain"},
        {"objects", Bytes().U8(16).I32(1).I32(2000000000).U8(10).U8(10),
         "record type needs 1 bytes, 0 remain"},
        {"rectangular", Bytes().U8(7).I32(1).U8(2).I32(2).I32(50000).I32(40000).U8(1).U8(10),
         "record type needs 1 bytes, 0 remain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stream = header;
        stream.data.insert(stream.data.end(), c.tail.data.begin(), c.tail.data.end());
        // Reset after the stream is built, so that the test's own vectors do not count against the
        // bound.
        ResetAllocations();
        try {
            Reader(open).Read(stream.data);
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& e) {
            EXPECT_EQ(e.Reason(), c.reason);
        }
        EXPECT_LT(largestAllocation.load(), 4096u);
    }
}

// `depth` structs S, each holding the next inline in its member "next"; the last one's value follows.
Bytes StructChain(int depth) {
    Bytes chain = Bytes().Header().U8(12).I32(100).Text(LIBRARY);
    // The first struct carries the class definition: one member "next", declared as class S of
    // library 100. Its own id, 1, is what the shorter records below name as their metadata.
    chain.U8(5).I32(1).Text("S").I32(1).Text("next").U8(4).Text("S").I32(100).I32(100);
    // Each further struct is a type 1 record of 9 bytes that reuses the layout of object 1. Ids
    // run -2, -3 and so on, negative as for value types stored inline. The chain stops with the
    // deepest "next" still open, so the caller must append its value and the message end.
    for (int i = 2; i <= depth; ++i)
        chain.U8(1).I32(-i).I32(1);
    return chain;
}

TEST(ReaderLimitTest, LimitsAreSettings) {
    // 40 nested structs: each class record holds the next one inline.
    Bytes nested = StructChain(40);
    // A null fills the innermost member; the default limits must accept 40 levels.
    nested.U8(10).End();
    EXPECT_NO_THROW(Reader().Read(nested.data));

    ReaderLimits shallow;
    shallow.maxDepth = 10;
    try {
        Reader(shallow).Read(nested.data);
        ADD_FAILURE() << "accepted";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.Reason(), "objects nested deeper than 10");
    }

    // A record of primitives only, at the bottom of nine structs, still counts towards the depth.
    Bytes bottom = StructChain(9);
    // P has id -10 and a single Int32 member, and is the tenth level. With maxDepth 10 it must
    // pass and with 9 it must fail, which pins the limit to the exact level.
    bottom.U8(5).I32(-10).Text("P").I32(1).Text("v").U8(0).U8(8).I32(100).I32(7).End();
    ReaderLimits ten;
    ten.maxDepth = 10;
    const Graph read = Reader(ten).Read(bottom.data);
    Value at = read.Root();
    // Eight steps lead from the root to the ninth struct, and the ninth step enters P.
    for (int i = 1; i <= 9; ++i)
        at = read.Member(at, "next");
    EXPECT_EQ(read.Member(at, "v"), Value::Int32(7));
    ReaderLimits nine;
    nine.maxDepth = 9;
    try {
        Reader(nine).Read(bottom.data);
        ADD_FAILURE() << "accepted";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.Reason(), "objects nested deeper than 9");
    }

    ReaderLimits few;
    few.maxRecords = 5;
    try {
        Reader(few).Read(nested.data);
        ADD_FAILURE() << "accepted";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.Reason(), "more than 5 records");
    }

    ReaderLimits small;
    small.maxTotalElements = 100;
    // Each array claims 60 nulls with a two-byte run, so the stream's length puts no bound on the
    // elements; the running total does. The first array leaves 40 of 100. The second starts at 17
    // + 9 + 2 = 28, the offset expected below.
    Bytes nulls =
        Bytes().Header().U8(16).I32(1).I32(60).U8(13).U8(60).U8(16).I32(2).I32(60).U8(13).U8(60).End();
    try {
        Reader(small).Read(nulls.data);
        ADD_FAILURE() << "accepted";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.Reason(), "arrays hold more than 100 elements in all");
        EXPECT_EQ(e.Offset(), 28u);
    }
}

TEST(ReaderTest, ResolvesForwardReferencesAndCycles) {
    // An object array whose element refers to a string defined after the array.
    const Bytes forward =
        Bytes().Header().U8(16).I32(1).I32(2).U8(9).I32(2).U8(9).I32(1).U8(6).I32(2).Text("later").End();
    const Graph g = Reader().Read(forward.data);
    const ArrayObject& root = g.AsArray(g.Root());
    EXPECT_EQ(g.AsString(root.elements[0]), "later");
    // The second element names id 1, the array that is still being filled; it has to come out as
    // the same handle as the root, not as a copy.
    EXPECT_EQ(root.elements[1], g.Root());
}

} // namespace

namespace {

std::vector<std::uint8_t> Hostile(const std::string& name) {
    const std::vector<std::uint8_t> bytes =
        ReadFile(std::string(QUORVEL_SOURCE_DIR) + "/tests/engine/nrbf/fixtures/hostile/" + name);
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a function
    // that has a result.
    EXPECT_FALSE(bytes.empty()) << name << " is missing; run fixtures/hostile/generate.py";
    return bytes;
}

// 8 MiB, a bound on the sum of allocations and not on a single one: many modest blocks would slip
// past a check of the largest.
constexpr std::size_t FEW_MEGABYTES = 8u << 20;

} // namespace

TEST(ReaderTest, CountsTheSlotsOfEveryFixtureAsAPassWould) {
    std::vector<std::vector<std::uint8_t>> files = {Hostile("doubling_chain.bin"),
                                                    Hostile("doubling_chain_save.bin")};
    for (const InteropFixture& fixture : InteropFixtures())
        files.push_back(ReadFile(FixturePath(fixture.name)));
    for (const std::vector<std::uint8_t>& bytes : files) {
        SlotCounts counts;
        const Graph graph = Reader().Read(bytes, counts);
        ExpectCountsOfAPass(graph, counts);
    }
}

// Arrays each holding the next one twice: 2^30 paths through a 600-byte file.
TEST(HostileFileTest, ADoublingChainIsRefusedWithoutGrowing) {
    const std::vector<std::uint8_t> bytes = Hostile("doubling_chain.bin");
    const Graph graph = Reader().Read(bytes);
    const TypeRegistry registry;
    // The read is done before the reset, so the bound measures the conversion alone. The graph
    // itself is small; only following every path would grow.
    ResetAllocations();
    try {
        registry.FromGraph<std::any>(graph);
        ADD_FAILURE() << "accepted";
    } catch (const GraphError& e) {
        EXPECT_NE(std::string(e.what()).find("shared parts reached over and over"), std::string::npos)
            << e.what();
    }
    EXPECT_LT(totalAllocated.load(), FEW_MEGABYTES);
}

TEST(HostileFileTest, SharedPartsOfAShortChainComeBackWhole) {
    Bytes stream = Bytes().Header();
    // Array 1 holds array 2 twice, 2 holds 3 twice and 3 holds string 4 twice: eight paths to one
    // leaf. The guard against repeated sharing must let such a small case through, and each path
    // must arrive at full content.
    for (int i = 1; i <= 3; ++i)
        stream.U8(16).I32(i).I32(2).U8(9).I32(i + 1).U8(9).I32(i + 1);
    stream.U8(6).I32(4).Text("leaf").End();
    const auto root =
        std::any_cast<std::vector<std::any>>(TypeRegistry().FromGraph<std::any>(Reader().Read(stream.data)));
    ASSERT_EQ(root.size(), 2u);
    for (const std::any& half : root) {
        const auto& inner = std::any_cast<const std::vector<std::any>&>(half);
        const auto& leaves = std::any_cast<const std::vector<std::any>&>(inner.at(1));
        EXPECT_EQ(std::any_cast<std::string>(leaves.at(0)), "leaf");
    }
}

// Every nested instance of a wide class used to be given room for all its members.
TEST(HostileFileTest, NestedWideInstancesAreCheckedAgainstWhatTheOpenOnesNeed) {
    const std::vector<std::uint8_t> bytes = Hostile("nested_members.bin");
    ResetAllocations();
    try {
        Reader().Read(bytes);
        ADD_FAILURE() << "accepted";
    } catch (const FormatError& e) {
        EXPECT_NE(e.Reason().find("open members"), std::string::npos) << e.what();
    }
    EXPECT_LT(totalAllocated.load(), FEW_MEGABYTES);
}
