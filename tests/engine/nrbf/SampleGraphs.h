// Graphs that touch every part of the value model, built by hand for round-trip tests.
#pragma once

#include "engine/nrbf/Graph.h"

#include <string>

namespace nrbf_test {

using namespace engine::nrbf;

// The full assembly name is what identifies a library, so a class and the member types that refer
// to it must use the same string, down to the version.
inline std::string Lib(const std::string& name) {
    return name + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

// Every primitive type, boxed and in typed members; shared, cyclic and equal-but-distinct
// strings; nested structs; null runs of each length class; every array shape; a class
// without member types.
inline Graph EverythingGraph() {
    Graph g;
    const std::string game = Lib("Game");
    const std::string framework = Lib("Framework");

    const ClassId vec = g.AddClass({game,
                                    "Game.Vec",
                                    {{"x", MemberType::Primitive(PrimitiveType::Single)},
                                     {"y", MemberType::Primitive(PrimitiveType::Single)},
                                     {"z", MemberType::Primitive(PrimitiveType::Single)}}});
    // "next" names its own class, which allows the cycle below. "tag" is declared Object, so one
    // node can hold a struct there and the other a string.
    const ClassId node = g.AddClass({framework,
                                     "Framework.Node",
                                     {{"next", MemberType::Class("Framework.Node", framework)},
                                      {"name", MemberType::String()},
                                      {"pos", MemberType::Class("Game.Vec", game)},
                                      {"tag", MemberType::Object()}}});
    // The final false marks a class whose member types are not recorded; the two empty types are
    // placeholders, and the values carry their own types.
    const ClassId loose = g.AddClass({framework, "Framework.Loose", {{"a", {}}, {"b", {}}}, false});
    const ClassId prims = g.AddClass({game, "Game.Primitives", {}});
    std::vector<Value> boxed = {
        Value::Boolean(true),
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
        Value::DateTime(0x4000000000000000ull | 638000000000000000ull),
        Value::TimeSpan(-36000000000ll),
    };
    // A copy, so that the memberless class already in the graph stays as it is. Adding the
    // extended copy gives a second class of the same name with fifteen members, p0 to p14, and the
    // root array holds an instance of each.
    ClassInfo primsInfo = g.ClassAt(prims);
    std::vector<Value> typed;
    for (std::size_t i = 0; i < boxed.size(); ++i) {
        // The declared type is taken from the value itself, so the two cannot disagree, which the
        // writer would refuse.
        primsInfo.members.push_back({"p" + std::to_string(i), MemberType::Primitive(boxed[i].Type())});
        typed.push_back(boxed[i]);
    }
    const ClassId primsFull = g.AddClass(primsInfo);

    // The check mark takes three bytes in UTF-8, so the length in bytes differs from the number of
    // characters.
    const Value shared = g.AddString("shared \xe2\x9c\x93 text");
    // Two separate strings with equal text; the reader and writer must not merge them.
    const Value same1 = g.AddString("same");
    const Value same2 = g.AddString("same");
    const Value pos = g.AddInstance(vec, {Value::Single(1), Value::Single(2), Value::Single(3)}, true);
    const Value boxedPos = g.AddInstance(vec, {Value::Single(4), Value::Single(5), Value::Single(6)}, true);
    // "next" stays null for now because the second node does not exist yet.
    const Value first = g.AddInstance(node, {Value(), shared, pos, boxedPos});
    const Value second = g.AddInstance(
        node, {first, same1, g.AddInstance(vec, {Value::Single(7), Value(), Value()}, true), same2});
    // A cycle: first.next is second, second.next is first.
    g.InstanceAt(first.Id()).values[0] = second;
    // Completes the struct added above as (7, null, null) to (7, 8, 9). It is reached through the
    // second node's slot 2, "pos", and y and z must be filled because they are declared Single.
    g.InstanceAt(g.InstanceAt(second.Id()).values[2].Id()).values[1] = Value::Single(8);
    g.InstanceAt(g.InstanceAt(second.Id()).values[2].Id()).values[2] = Value::Single(9);

    // Gives an array of count nulls closed by a real string, so the run ends before the array
    // does. The counts used below sit around the format's run records: a lone null, a run with a
    // one-byte count (2 and 255) and a run that needs a four-byte count (256 and 300).
    auto nulls = [&](std::size_t count) {
        std::vector<Value> elements(count);
        elements.push_back(shared);
        return g.AddArray(ArrayObject::Single(MemberType::Object(), elements));
    };
    ArrayObject rect;
    rect.shape = ArrayShape::Rectangular;
    rect.elementType = MemberType::Primitive(PrimitiveType::Int32);
    // Elements are stored flat, so their number must be the product of the lengths, here 2 * 3 =
    // 6.
    rect.lengths = {2, 3};
    for (int i = 0; i < 6; ++i)
        rect.elements.push_back(Value::Int32(i));
    ArrayObject offset;
    offset.shape = ArrayShape::SingleOffset;
    offset.elementType = MemberType::String();
    offset.lengths = {2};
    // With length 2 and lower bound 5 the valid indices are 5 and 6; elements itself is still
    // filled from 0.
    offset.lowerBounds = {5};
    offset.elements = {same1, Value()};
    ArrayObject jagged;
    jagged.shape = ArrayShape::Jagged;
    jagged.elementType = MemberType::PrimitiveArray(PrimitiveType::Byte);
    jagged.lengths = {2};
    // The elements of a jagged array are handles to arrays of their own, and one of them may be
    // null.
    jagged.elements = {g.AddArray(ArrayObject::Single(MemberType::Primitive(PrimitiveType::Byte),
                                                      {Value::Byte(1), Value::Byte(2)})),
                       Value()};
    // D83D and DE00 are the two halves of U+1F600. Each is a Char of its own and is no character
    // alone, so an encoder that works one element at a time would fail on them. The last Char
    // takes two bytes in UTF-8.
    const Value chars = g.AddArray(ArrayObject::Single(
        MemberType::Primitive(PrimitiveType::Char),
        {Value::Char(u'a'), Value::Char(0xD83D), Value::Char(0xDE00), Value::Char(u'\u00e9')}));
    const Value structs =
        g.AddArray(ArrayObject::Single(MemberType::Class("Game.Vec", game), {pos, Value(), boxedPos}));

    // The two nodes must stay at positions 0 and 1, since tests fetch them by index. The string of
    // 20000 characters needs a three-byte length prefix, because two bytes of seven bits reach
    // only 16383.
    std::vector<Value> rootElements = {first,
                                       second,
                                       g.AddInstance(primsFull, typed),
                                       g.AddInstance(prims, {}),
                                       g.AddInstance(loose, {Value::Int32(1), same1}),
                                       nulls(1),
                                       nulls(2),
                                       nulls(255),
                                       nulls(256),
                                       nulls(300),
                                       g.AddArray(std::move(rect)),
                                       g.AddArray(std::move(offset)),
                                       g.AddArray(std::move(jagged)),
                                       chars,
                                       structs,
                                       g.AddArray(ArrayObject::Single(MemberType::String(), {})),
                                       g.AddString(std::string(20000, 'L')),
                                       boxedPos};
    // Here the fifteen primitives stand in slots declared Object, so each must carry its type with
    // it, unlike in the typed members of Game.Primitives.
    rootElements.insert(rootElements.end(), boxed.begin(), boxed.end());
    g.SetRoot(g.AddArray(ArrayObject::Single(MemberType::Object(), rootElements)));
    return g;
}

} // namespace nrbf_test
