/*
 * Answers questions about primitive types from a single table of code, name and stream size. The
 * lookups scan it in order, so a type is known here exactly when it has a row.
 */
#include "engine/nrbf/Primitive.h"

#include <array>

namespace engine::nrbf {

namespace {

struct PrimitiveInfo {
    PrimitiveType type;
    std::string_view name;
    std::size_t size;
};

constexpr std::array<PrimitiveInfo, 15> PRIMITIVES = {{
    {PrimitiveType::Boolean, "Boolean", 1},
    {PrimitiveType::Byte, "Byte", 1},
    {PrimitiveType::Char, "Char", 0},
    {PrimitiveType::Decimal, "Decimal", 0},
    {PrimitiveType::Double, "Double", 8},
    {PrimitiveType::Int16, "Int16", 2},
    {PrimitiveType::Int32, "Int32", 4},
    {PrimitiveType::Int64, "Int64", 8},
    {PrimitiveType::SByte, "SByte", 1},
    {PrimitiveType::Single, "Single", 4},
    {PrimitiveType::TimeSpan, "TimeSpan", 8},
    {PrimitiveType::DateTime, "DateTime", 8},
    {PrimitiveType::UInt16, "UInt16", 2},
    {PrimitiveType::UInt32, "UInt32", 4},
    {PrimitiveType::UInt64, "UInt64", 8},
}};

const PrimitiveInfo* Find(PrimitiveType type) {
    for (const PrimitiveInfo& info : PRIMITIVES) {
        if (info.type == type) return &info;
    }
    return nullptr;
}

} // namespace

bool IsPrimitiveTypeCode(std::uint8_t code) {
    // The enumeration has a fixed underlying type, so casting an arbitrary byte is well defined;
    // code 4, for example, matches no row and gives false.
    return Find(static_cast<PrimitiveType>(code)) != nullptr;
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
    const PrimitiveInfo* info = Find(type);
    return info ? info->name : std::string_view("Invalid");
}

// The match is exact, case included, and out is left unchanged when no name fits.
bool TryParsePrimitiveType(std::string_view name, PrimitiveType& out) {
    for (const PrimitiveInfo& info : PRIMITIVES) {
        if (info.name == name) {
            out = info.type;
            return true;
        }
    }
    return false;
}

std::size_t PrimitiveFixedSize(PrimitiveType type) {
    const PrimitiveInfo* info = Find(type);
    // An unknown type also gives 0, so 0 alone does not prove a variable-length type.
    return info ? info->size : 0;
}

} // namespace engine::nrbf
