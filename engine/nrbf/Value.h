// One slot of an object graph: null, a primitive value, or a reference to an object of the graph
// (a string, a class instance or an array). Small and copyable; objects live in their Graph.
#pragma once

#include "engine/nrbf/DecimalNumber.h"
#include "engine/nrbf/Primitive.h"

#include <bit>
#include <cstdint>

namespace engine::nrbf {

using ObjectId = std::uint32_t;

class Value {
public:
    enum class Kind : std::uint8_t { Null, Primitive, Object };

    // DateTime ticks run from 0001-01-01 to the end of 9999-12-31; the top two bits of the raw
    // value hold the kind (unspecified, UTC, local, local in the repeated daylight-saving hour).
    static constexpr std::uint64_t DATETIME_MAX_TICKS = 3155378975999999999ull;
    static constexpr std::uint64_t DATETIME_TICKS_MASK = 0x3FFFFFFFFFFFFFFFull;

    Value() = default;

    static Value Boolean(bool v) { return Make(PrimitiveType::Boolean, v ? 1 : 0); }
    static Value Byte(std::uint8_t v) { return Make(PrimitiveType::Byte, v); }
    static Value SByte(std::int8_t v) { return Make(PrimitiveType::SByte, static_cast<std::uint8_t>(v)); }
    // One UTF-16 code unit, as .NET's char.
    static Value Char(char16_t v) { return Make(PrimitiveType::Char, v); }
    static Value Int16(std::int16_t v) { return Make(PrimitiveType::Int16, static_cast<std::uint16_t>(v)); }
    static Value UInt16(std::uint16_t v) { return Make(PrimitiveType::UInt16, v); }
    static Value Int32(std::int32_t v) { return Make(PrimitiveType::Int32, static_cast<std::uint32_t>(v)); }
    static Value UInt32(std::uint32_t v) { return Make(PrimitiveType::UInt32, v); }
    static Value Int64(std::int64_t v) { return Make(PrimitiveType::Int64, static_cast<std::uint64_t>(v)); }
    static Value UInt64(std::uint64_t v) { return Make(PrimitiveType::UInt64, v); }
    static Value Single(float v);
    static Value Double(double v);
    static Value Decimal(const DecimalNumber& v);
    static Value DateTime(std::uint64_t raw) { return Make(PrimitiveType::DateTime, raw); }
    static Value TimeSpan(std::int64_t ticks) {
        return Make(PrimitiveType::TimeSpan, static_cast<std::uint64_t>(ticks));
    }
    // Builds a primitive of any type from its raw payload, as the stream decoder does.
    static Value FromBits(PrimitiveType type, std::uint64_t bits) { return Make(type, bits); }
    static Value Object(ObjectId id) {
        Value value;
        value.kind_ = Kind::Object;
        value.bits_ = id;
        return value;
    }

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsPrimitive() const { return kind_ == Kind::Primitive; }
    bool IsObject() const { return kind_ == Kind::Object; }
    bool Is(PrimitiveType type) const { return kind_ == Kind::Primitive && type_ == type; }

    // The primitive type; only for primitive values.
    PrimitiveType Type() const { return type_; }
    // The referenced object; only for object values.
    ObjectId Id() const { return static_cast<ObjectId>(bits_); }

    // Typed reads throw GraphError when the value holds something else.
    bool AsBoolean() const {
        Expect(PrimitiveType::Boolean);
        return bits_ != 0;
    }
    std::uint8_t AsByte() const {
        Expect(PrimitiveType::Byte);
        return static_cast<std::uint8_t>(bits_);
    }
    std::int8_t AsSByte() const {
        Expect(PrimitiveType::SByte);
        return static_cast<std::int8_t>(bits_);
    }
    char16_t AsChar() const {
        Expect(PrimitiveType::Char);
        return static_cast<char16_t>(bits_);
    }
    std::int16_t AsInt16() const {
        Expect(PrimitiveType::Int16);
        return static_cast<std::int16_t>(bits_);
    }
    std::uint16_t AsUInt16() const {
        Expect(PrimitiveType::UInt16);
        return static_cast<std::uint16_t>(bits_);
    }
    std::int32_t AsInt32() const {
        Expect(PrimitiveType::Int32);
        return static_cast<std::int32_t>(bits_);
    }
    std::uint32_t AsUInt32() const {
        Expect(PrimitiveType::UInt32);
        return static_cast<std::uint32_t>(bits_);
    }
    std::int64_t AsInt64() const {
        Expect(PrimitiveType::Int64);
        return static_cast<std::int64_t>(bits_);
    }
    std::uint64_t AsUInt64() const {
        Expect(PrimitiveType::UInt64);
        return bits_;
    }
    float AsSingle() const {
        Expect(PrimitiveType::Single);
        return std::bit_cast<float>(static_cast<std::uint32_t>(bits_));
    }
    double AsDouble() const {
        Expect(PrimitiveType::Double);
        return std::bit_cast<double>(bits_);
    }
    DecimalNumber AsDecimal() const;
    std::uint64_t AsDateTime() const {
        Expect(PrimitiveType::DateTime);
        return bits_;
    }
    std::int64_t AsTimeSpan() const {
        Expect(PrimitiveType::TimeSpan);
        return static_cast<std::int64_t>(bits_);
    }

    // The raw payload: little-endian bits of the value as the stream holds it (not for Decimal).
    std::uint64_t Bits() const { return bits_; }

    // Exact comparison: floats compare by their bits, so NaN equals the same NaN.
    friend bool operator==(const Value&, const Value&) = default;

private:
    static Value Make(PrimitiveType type, std::uint64_t bits) {
        Value value;
        value.kind_ = Kind::Primitive;
        value.type_ = type;
        value.bits_ = bits;
        return value;
    }
    void Expect(PrimitiveType type) const {
        if (!Is(type)) Mismatch(type);
    }
    [[noreturn]] void Mismatch(PrimitiveType type) const;

    Kind kind_ = Kind::Null;
    PrimitiveType type_ = PrimitiveType::Boolean;
    std::uint8_t decimalScale_ = 0;
    bool decimalNegative_ = false;
    std::uint32_t decimalHigh_ = 0;
    std::uint64_t bits_ = 0;
};

static_assert(sizeof(Value) == 16, "graphs hold millions of values; keep them small");

} // namespace engine::nrbf
