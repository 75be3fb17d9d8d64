// How the records both writers emit are laid out, byte by byte: the graph writer and the typed
// writer share these so that they cannot drift apart. Out writes bytes (Byte, Bytes, I32, and Text
// for a length-prefixed text whose length it has checked); libraryId gives a library's id.
#pragma once

#include "engine/nrbf/Graph.h"
#include "engine/nrbf/RecordType.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf::layout {

// A text's length as seven-bit groups, low first, then its UTF-8 bytes.
template <class Out> void LengthPrefixed(Out& out, std::string_view text) {
    std::uint32_t length = static_cast<std::uint32_t>(text.size());
    do {
        std::uint8_t b = length & 0x7F;
        length >>= 7;
        if (length != 0) b |= 0x80;
        out.Byte(b);
    } while (length != 0);
    out.Bytes(text.data(), text.size());
}

// A run of null slots in an array.
template <class Out> void Nulls(Out& out, std::size_t count) {
    if (count == 0) return;
    if (count == 1) {
        out.Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
    } else if (count < 256) {
        out.Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
        out.Byte(static_cast<std::uint8_t>(count));
    } else {
        out.Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
        out.I32(static_cast<std::int32_t>(count));
    }
}

// The extra bytes a member or element type carries: its primitive, or its class by name.
template <class Out, class LibraryId>
void ExtraTypeInfo(Out& out, const MemberType& type, LibraryId&& libraryId) {
    if (type.kind == BinaryType::Primitive || type.kind == BinaryType::PrimitiveArray) {
        out.Byte(static_cast<std::uint8_t>(type.primitive));
    } else if (type.kind == BinaryType::SystemClass) {
        out.Text(type.className);
    } else if (type.kind == BinaryType::Class) {
        out.Text(type.className);
        out.I32(libraryId(type.library));
    }
}

// A class record with its full metadata: name, members, their types when listed, its library.
template <class Out, class LibraryId>
void ClassWithMembers(Out& out, std::int32_t id, const std::string& library, const std::string& name,
                      const std::vector<MemberInfo>& members, bool withTypes, LibraryId&& libraryId) {
    const bool system = library.empty();
    RecordType type = withTypes ? RecordType::ClassWithMembersAndTypes : RecordType::ClassWithMembers;
    if (system) {
        type = withTypes ? RecordType::SystemClassWithMembersAndTypes : RecordType::SystemClassWithMembers;
    }
    out.Byte(static_cast<std::uint8_t>(type));
    out.I32(id);
    out.Text(name);
    out.I32(static_cast<std::int32_t>(members.size()));
    for (const MemberInfo& member : members)
        out.Text(member.name);
    if (withTypes) {
        for (const MemberInfo& member : members)
            out.Byte(static_cast<std::uint8_t>(member.type.kind));
        for (const MemberInfo& member : members)
            ExtraTypeInfo(out, member.type, libraryId);
    }
    if (!system) out.I32(libraryId(library));
}

// An array record's header: the short forms for single arrays of primitives, strings or objects.
template <class Out, class LibraryId>
void ArrayHeader(Out& out, std::int32_t id, ArrayShape shape, std::span<const std::int32_t> lengths,
                 std::span<const std::int32_t> lowerBounds, const MemberType& element,
                 LibraryId&& libraryId) {
    const bool simple = element.kind == BinaryType::Primitive || element.kind == BinaryType::String ||
                        element.kind == BinaryType::Object;
    if (shape == ArrayShape::Single && simple) {
        out.Byte(
            static_cast<std::uint8_t>(element.kind == BinaryType::Primitive ? RecordType::ArraySinglePrimitive
                                      : element.kind == BinaryType::String  ? RecordType::ArraySingleString
                                                                            : RecordType::ArraySingleObject));
        out.I32(id);
        out.I32(lengths[0]);
        if (element.kind == BinaryType::Primitive) out.Byte(static_cast<std::uint8_t>(element.primitive));
        return;
    }
    out.Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
    out.I32(id);
    out.Byte(static_cast<std::uint8_t>(shape));
    out.I32(static_cast<std::int32_t>(lengths.size()));
    for (std::int32_t length : lengths)
        out.I32(length);
    for (std::int32_t bound : lowerBounds)
        out.I32(bound);
    out.Byte(static_cast<std::uint8_t>(element.kind));
    ExtraTypeInfo(out, element, libraryId);
}

} // namespace engine::nrbf::layout
