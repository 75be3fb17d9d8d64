// The primitive types of an object graph, with the codes the stream uses for them.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine::nrbf {

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// Codes 4, 17 (null) and 18 (string) exist in the format but never name a primitive value.
bool IsPrimitiveTypeCode(std::uint8_t code);
std::string_view PrimitiveTypeName(PrimitiveType type);
bool TryParsePrimitiveType(std::string_view name, PrimitiveType& out);
// Bytes of one value in the stream; 0 for the variable-length ones (Char, Decimal).
std::size_t PrimitiveFixedSize(PrimitiveType type);

} // namespace engine::nrbf
