// The declared type of a class member or of an array's elements, as class metadata carries it:
// a primitive, string, object, a (system) class by name, or an array of objects, strings or
// primitives. It decides how a value is laid out: raw bytes, a typed record, nested or by reference.
#pragma once

#include "engine/nrbf/Primitive.h"

#include <cstdint>
#include <string>

namespace engine::nrbf {

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

struct MemberType {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32; // Primitive and PrimitiveArray only
    std::string className;                          // SystemClass and Class only
    std::string library;                            // Class only: the library's display name

    static MemberType Primitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static MemberType Object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
    static MemberType SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
    }
    static MemberType Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }
    static MemberType ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}}; }
    static MemberType StringArray() { return {BinaryType::StringArray, PrimitiveType::Int32, {}, {}}; }
    static MemberType PrimitiveArray(PrimitiveType type) {
        return {BinaryType::PrimitiveArray, type, {}, {}};
    }

    // For messages: "Int32", "String", "Object", "Object[]", "String[]", "Single[]",
    // "system class System.Guid", "class Foo in Lib, Version=...".
    std::string Describe() const;

    // The library a value of this declared type belongs to; empty for the system library.
    const std::string& Library() const;

    friend bool operator==(const MemberType& a, const MemberType& b);
};

} // namespace engine::nrbf
