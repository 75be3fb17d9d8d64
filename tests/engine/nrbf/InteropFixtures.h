// The graphs of the interop fixtures, built on our side: interop/Fixtures.cs builds the same
// ones in C# and the formatter wrote fixtures/NAME.bin from them.
#pragma once

#include "SaveRecords.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <ostream>

namespace nrbf_test {

// One graph under test. The name serves both as the file name under fixtures/ and as the test name
// suffix, so keep it unique and to letters, digits and underscores. Each call of build makes a
// fresh graph, so tests cannot disturb one another.
struct InteropFixture {
    std::string name;
    std::function<Graph()> build;
    // ctest lists a case by its name, not a dump of its bytes.
    friend void PrintTo(const InteropFixture& c, std::ostream* os) { *os << c.name; }
};

inline Graph GenericEntries() {
    // Holds characters of two and three UTF-8 bytes, so a string length counted in characters
    // would differ from the one counted in bytes.
    const std::string player = "Spieler \xc3\x9c \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac";
    // The long strings reach into wider length prefixes, which carry 7 bits per byte: 303 bytes
    // need two prefix bytes, and 20000, being above 16383, needs three.
    Graph g = SaveRegistry().ToGraph(std::vector<Entry>{
        {"coins", std::int32_t{150}},
        {"volume", 0.75f},
        {"player", player},
        {"music", true},
        {"long", std::string(300, 'x') + "\xe2\x80\xa6"},
        {"nothing", {}},
        {"again", std::string()},
        {"offset", -1.5f},
        {"huge", std::string(20000, 'y')},
    });
    // "again" holds the very string instance "player" holds.
    ArrayObject& entries = g.ArrayAt(g.Root().Id());
    // Index 6 is "again" and index 2 is "player", counted in the list above, and values[1] is the
    // value member after the key. Inserting an entry before them means changing both indices. An
    // equal string of its own would not do, since the fixture is about two members pointing to one
    // object.
    g.InstanceAt(entries.elements[6].Id()).values[1] = g.Member(entries.elements[2], "value");
    return g;
}

// Puts three record types and a plain string behind the same value member. ItemSave occurs twice,
// so its class description is needed by more than one instance.
inline Graph ItemRecords() {
    return SaveRegistry().ToGraph(std::vector<Entry>{
        {"0b1f8c52-3f4e-4a8e-9d6c-1a2b3c4d5e6f", ItemSave{true}},
        {"7d9e0a13-5b6c-4d7e-8f90-a1b2c3d4e5f6", ItemSave{false}},
        {"c4d5e6f7-0819-4a2b-bc3d-4e5f60718293", StatSave{7}},
        {"e1f2a3b4-c5d6-4e7f-8091-a2b3c4d5e6f7", ContentSave{3}},
        {"skin_slot", std::string("0b1f8c52-0000-4a8e-9d6c-1a2b3c4d5e6f")},
    });
}

inline Graph Package() {
    // A list of mixed values rather than of entries: numbers, a string, a struct and a class
    // instance that itself holds a record.
    const std::vector<std::any> generic = {std::int32_t{1},
                                           std::int32_t{1},
                                           0.5f,
                                           std::int32_t{3},
                                           std::string("gold"),
                                           true,
                                           Vec3{1, 2, 3},
                                           MonoSaveEntry{"door", ItemSave{false}}};
    // Entry lists nest here as values of other entries, and "empty" is a list with no elements,
    // which is not the same as a null value.
    return SaveRegistry().ToGraph(std::vector<Entry>{
        {"settings", std::vector<Entry>{{"sfx", 0.25f}, {"haptics", false}}},
        {"scene", generic},
        {"empty", std::vector<Entry>{}},
    });
}

inline Graph NullsAndEmpties() {
    Graph g;
    const TypeRegistry& r = SaveRegistry();
    const MemberType entryType = r.TypeOf<Entry>();
    // This graph is put together by hand, so the class has to be registered before an instance can
    // use it. Its name comes from the registry's type for Entry, which keeps the instance in step
    // with the arrays declared with entryType.
    const ClassId entry = g.AddClass({r.FrameworkLibrary(),
                                      entryType.className,
                                      {{"key", MemberType::String()}, {"value", MemberType::Object()}}});
    // Added once and used twice in the string array below, so both elements refer to the same
    // string object.
    const Value a = g.AddString("a");
    // Nulls appear alone, in runs and as members. A run of up to 255 fits the record with a
    // one-byte count, and 256 needs the one with a four-byte count, so the two long arrays sit on
    // either side of that border.
    g.SetRoot(g.AddArray(ArrayObject::Single(
        MemberType::Object(),
        {g.AddArray(ArrayObject::Single(MemberType::Object(), {})),
         g.AddArray(ArrayObject::Single(MemberType::String(), {})),
         g.AddArray(ArrayObject::Single(entryType, {})),
         g.AddArray(ArrayObject::Single(MemberType::Primitive(PrimitiveType::Int32), {})), Value(),
         g.AddArray(ArrayObject::Single(MemberType::String(), {a, Value(), Value(), a, g.AddString("b")})),
         g.AddArray(ArrayObject::Single(MemberType::Object(), std::vector<Value>(3))),
         g.AddArray(ArrayObject::Single(MemberType::Object(), std::vector<Value>(255))),
         g.AddArray(ArrayObject::Single(MemberType::Object(), std::vector<Value>(256))),
         g.AddArray(ArrayObject::Single(entryType, {g.AddInstance(entry, {Value(), Value()}, true)}))})));
    return g;
}

// Covers structs stored as members, including a struct that itself contains structs, next to a
// string.
inline Graph Vectors() {
    return SaveRegistry().ToGraph(TransformSave{
        {1.5f, -2.0f, 3.25f}, {0.0f, 0.7071068f, 0.0f, 0.7071068f}, {{0, 0, 0}, {10, 0, -5}}, "door"});
}

inline Graph Primitives() {
    Graph g;
    // Wraps elements of one primitive type in an array and adds it to g, returning the value that
    // refers to it. The elements must be of the type passed in.
    auto array = [&](PrimitiveType type, std::vector<Value> elements) {
        return g.AddArray(ArrayObject::Single(MemberType::Primitive(type), std::move(elements)));
    };
    DecimalNumber lowest;
    // This is -(2^96 - 1), the lowest decimal, with all 96 bits of the number set.
    DecimalNumber::TryParse("-79228162514264337593543950335", lowest);
    // Values sit near the edges of their types: 4000000000 is beyond Int32 and
    // 18000000000000000000 beyond Int64, so a signed reading would show. -0.0f differs from 0 only
    // in its sign bit. 0xD83D and 0xDE00 are the halves of one surrogate pair, kept as two Char
    // elements.
    g.SetRoot(g.AddArray(ArrayObject::Single(
        MemberType::Object(),
        {Value::Boolean(true),
         Value::Byte(200),
         Value::SByte(-100),
         Value::Char(u'\u00e9'),
         Value::Int16(-12345),
         Value::UInt16(54321),
         Value::Int32(-2000000000),
         Value::UInt32(4000000000u),
         Value::Int64(-9000000000000000000ll),
         Value::UInt64(18000000000000000000ull),
         Value::Single(-0.0f),
         Value::Double(3.141592653589793),
         Value::Decimal({250, 0, 0, 2, false}),
         Value::Decimal(lowest),
         Value::DateTime(0x4000000000000000ull | 638000000000000000ull),
         Value::TimeSpan(-36000000000ll),
         array(PrimitiveType::Int32, {Value::Int32(1), Value::Int32(-2), Value::Int32(3)}),
         array(PrimitiveType::Byte, {Value::Byte(0), Value::Byte(255)}),
         array(PrimitiveType::Double, {Value::Double(0.1), Value::Double(-1e300)}),
         array(PrimitiveType::Char,
               {Value::Char(u'a'), Value::Char(0xD83D), Value::Char(0xDE00), Value::Char(u'\u00e9')}),
         array(PrimitiveType::Boolean, {Value::Boolean(true), Value::Boolean(false)}),
         array(PrimitiveType::Single,
               {Value::Single(1.0f), Value::Single(std::numeric_limits<float>::infinity())}),
         g.AddArray(ArrayObject::Single(MemberType::String(), {g.AddString("one"), g.AddString("two")})),
         array(PrimitiveType::Decimal, {Value::Decimal({10, 0, 0, 1, false})}),
         array(PrimitiveType::DateTime, {Value::DateTime(0x8000000000000001ull)})})));
    return g;
}

inline Graph SharedGraph() {
    Graph g;
    const TypeRegistry& r = SaveRegistry();
    const ClassId mono = g.AddClass({r.FrameworkLibrary(),
                                     "quorvel.Runtime.Saving.GenericSave+MonoSaveEntry",
                                     {{"key", MemberType::String()}, {"value", MemberType::Object()}}});
    const ClassId entry = g.AddClass({r.FrameworkLibrary(),
                                      "quorvel.Runtime.Saving.AdaptableSave+Entry",
                                      {{"key", MemberType::String()}, {"value", MemberType::Object()}}});
    const ClassId item = g.AddClass({r.GameLibrary(),
                                     "Game.Scripts.Runtime.Saving.ItemsSave+ItemSave",
                                     {{"opened", MemberType::Primitive(PrimitiveType::Boolean)}}});
    // The value stays null for now because second does not exist yet; it is filled in below.
    const Value first = g.AddInstance(mono, {g.AddString("first"), Value()});
    const Value second = g.AddInstance(mono, {g.AddString("second"), first});
    // Closes the cycle: first holds second and second holds first. Code that walks this graph has
    // to remember visited objects or it never ends.
    g.InstanceAt(first.Id()).values[1] = second;
    // Both struct entries below refer to this one instance, and it must come out as one object,
    // not as two equal copies.
    const Value shared = g.AddInstance(item, {Value::Boolean(true)});
    // Boxed structs in an object array are objects of their own, written by reference.
    g.SetRoot(g.AddArray(ArrayObject::Single(
        MemberType::Object(), {first, g.AddInstance(entry, {g.AddString("x"), shared}, true),
                               g.AddInstance(entry, {g.AddString("y"), shared}, true), second})));
    return g;
}

inline const std::vector<InteropFixture>& InteropFixtures() {
    // Built on first use and shared by the tests that loop over it. A new entry also needs its
    // builder in interop/Fixtures.cs and its .bin file under fixtures/.
    static const std::vector<InteropFixture> fixtures = {
        {"generic_entries", GenericEntries},    {"item_records", ItemRecords}, {"package", Package},
        {"nulls_and_empties", NullsAndEmpties}, {"vectors", Vectors},          {"primitives", Primitives},
        {"shared_graph", SharedGraph},
    };
    return fixtures;
}

inline std::string FixturePath(const std::string& name) {
    // Starts from the source directory set at build time, so the working directory of the test
    // does not matter.
    return std::string(QUORVEL_SOURCE_DIR) + "/tests/engine/nrbf/fixtures/" + name + ".bin";
}

} // namespace nrbf_test
