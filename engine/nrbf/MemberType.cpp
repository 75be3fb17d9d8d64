/*
 * Describes, compares and finds the library of a declared type. The kind decides which of the
 * other fields count, and the functions here read no others.
 */
#include "engine/nrbf/MemberType.h"

namespace engine::nrbf {

std::string MemberType::Describe() const {
    switch (kind) {
    case BinaryType::Primitive:
        return std::string(PrimitiveTypeName(primitive));
    case BinaryType::String:
        return "String";
    case BinaryType::Object:
        return "Object";
    case BinaryType::SystemClass:
        return "system class " + className;
    case BinaryType::Class:
        return "class " + className + " in " + library;
    case BinaryType::ObjectArray:
        return "Object[]";
    case BinaryType::StringArray:
        return "String[]";
    case BinaryType::PrimitiveArray:
        return std::string(PrimitiveTypeName(primitive)) + "[]";
    }
    // Reached when kind holds a number outside the enumeration.
    return "invalid";
}

const std::string& MemberType::Library() const {
    // A static empty string, since the function returns a reference that must outlive the call.
    static const std::string SYSTEM;
    return kind == BinaryType::Class ? library : SYSTEM;
}

// Fields the kind does not use are ignored, so leftover values in them cannot make two types
// differ.
bool operator==(const MemberType& a, const MemberType& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
        return a.primitive == b.primitive;
    case BinaryType::SystemClass:
        return a.className == b.className;
    case BinaryType::Class:
        return a.className == b.className && a.library == b.library;
    default:
        return true;
    }
}

} // namespace engine::nrbf
