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
        value._kind = Kind::Object;
        value._bits = id;
        return value;
    }

    Kind GetKind() const { return _kind; }
    bool IsNull() const { return _kind == Kind::Null; }
    bool IsPrimitive() const { return _kind == Kind::Primitive; }
    bool IsObject() const { return _kind == Kind::Object; }
    bool Is(PrimitiveType type) const { return _kind == Kind::Primitive && _type == type; }

    // The primitive type; only for primitive values.
    PrimitiveType Type() const { return _type; }
    // The referenced object; only for object values.
    ObjectId Id() const { return static_cast<ObjectId>(_bits); }

    // Typed reads throw GraphError when the value holds something else.
    bool AsBoolean() const {
        Expect(PrimitiveType::Boolean);
        return _bits != 0;
    }
    std::uint8_t AsByte() const {
        Expect(PrimitiveType::Byte);
        return static_cast<std::uint8_t>(_bits);
    }
    std::int8_t AsSByte() const {
        Expect(PrimitiveType::SByte);
        return static_cast<std::int8_t>(_bits);
    }
    char16_t AsChar() const {
        Expect(PrimitiveType::Char);
        return static_cast<char16_t>(_bits);
    }
    std::int16_t AsInt16() const {
        Expect(PrimitiveType::Int16);
        return static_cast<std::int16_t>(_bits);
    }
    std::uint16_t AsUInt16() const {
        Expect(PrimitiveType::UInt16);
        return static_cast<std::uint16_t>(_bits);
    }
    std::int32_t AsInt32() const {
        Expect(PrimitiveType::Int32);
        return static_cast<std::int32_t>(_bits);
    }
    std::uint32_t AsUInt32() const {
        Expect(PrimitiveType::UInt32);
        return static_cast<std::uint32_t>(_bits);
    }
    std::int64_t AsInt64() const {
        Expect(PrimitiveType::Int64);
        return static_cast<std::int64_t>(_bits);
    }
    std::uint64_t AsUInt64() const {
        Expect(PrimitiveType::UInt64);
        return _bits;
    }
    float AsSingle() const {
        Expect(PrimitiveType::Single);
        return std::bit_cast<float>(static_cast<std::uint32_t>(_bits));
    }
    double AsDouble() const {
        Expect(PrimitiveType::Double);
        return std::bit_cast<double>(_bits);
    }
    DecimalNumber AsDecimal() const;
    std::uint64_t AsDateTime() const {
        Expect(PrimitiveType::DateTime);
        return _bits;
    }
    std::int64_t AsTimeSpan() const {
        Expect(PrimitiveType::TimeSpan);
        return static_cast<std::int64_t>(_bits);
    }

    // The raw payload: little-endian bits of the value as the stream holds it (not for Decimal).
    std::uint64_t Bits() const { return _bits; }

    // Exact comparison: floats compare by their bits, so NaN equals the same NaN.
    friend bool operator==(const Value&, const Value&) = default;

private:
    static Value Make(PrimitiveType type, std::uint64_t bits) {
        Value value;
        value._kind = Kind::Primitive;
        value._type = type;
        value._bits = bits;
        return value;
    }
    void Expect(PrimitiveType type) const {
        if (!Is(type)) Mismatch(type);
    }
    [[noreturn]] void Mismatch(PrimitiveType type) const;

    Kind _kind = Kind::Null;
    PrimitiveType _type = PrimitiveType::Boolean;
    std::uint8_t _decimalScale = 0;
    bool _decimalNegative = false;
    std::uint32_t _decimalHigh = 0;
    std::uint64_t _bits = 0;
};

static_assert(sizeof(Value) == 16, "graphs hold millions of values; keep them small");

} // namespace engine::nrbf
