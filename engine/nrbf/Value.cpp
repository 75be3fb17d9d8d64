#include "engine/nrbf/Value.h"

#include "engine/nrbf/GraphError.h"

#include <bit>
#include <string>

namespace engine::nrbf {

Value Value::Make(PrimitiveType type, std::uint64_t bits) {
    Value value;
    value.kind_ = Kind::Primitive;
    value.type_ = type;
    value.bits_ = bits;
    return value;
}

Value Value::Single(float v) {
    return Make(PrimitiveType::Single, std::bit_cast<std::uint32_t>(v));
}

Value Value::Double(double v) {
    return Make(PrimitiveType::Double, std::bit_cast<std::uint64_t>(v));
}

Value Value::Decimal(const DecimalNumber& v) {
    Value value = Make(PrimitiveType::Decimal, (static_cast<std::uint64_t>(v.mid) << 32) | v.lo);
    value.decimalHigh_ = v.hi;
    value.decimalScale_ = v.scale;
    value.decimalNegative_ = v.negative && !v.IsZero();
    return value;
}

Value Value::Object(ObjectId id) {
    Value value;
    value.kind_ = Kind::Object;
    value.bits_ = id;
    return value;
}

void Value::Expect(PrimitiveType type) const {
    if (Is(type)) return;
    std::string found = kind_ == Kind::Null     ? std::string("null")
                        : kind_ == Kind::Object ? std::string("an object")
                                                : std::string(PrimitiveTypeName(type_));
    throw GraphError("expected a " + std::string(PrimitiveTypeName(type)) + " value, found " + found);
}

bool Value::AsBoolean() const {
    Expect(PrimitiveType::Boolean);
    return bits_ != 0;
}
std::uint8_t Value::AsByte() const {
    Expect(PrimitiveType::Byte);
    return static_cast<std::uint8_t>(bits_);
}
std::int8_t Value::AsSByte() const {
    Expect(PrimitiveType::SByte);
    return static_cast<std::int8_t>(bits_);
}
char16_t Value::AsChar() const {
    Expect(PrimitiveType::Char);
    return static_cast<char16_t>(bits_);
}
std::int16_t Value::AsInt16() const {
    Expect(PrimitiveType::Int16);
    return static_cast<std::int16_t>(bits_);
}
std::uint16_t Value::AsUInt16() const {
    Expect(PrimitiveType::UInt16);
    return static_cast<std::uint16_t>(bits_);
}
std::int32_t Value::AsInt32() const {
    Expect(PrimitiveType::Int32);
    return static_cast<std::int32_t>(bits_);
}
std::uint32_t Value::AsUInt32() const {
    Expect(PrimitiveType::UInt32);
    return static_cast<std::uint32_t>(bits_);
}
std::int64_t Value::AsInt64() const {
    Expect(PrimitiveType::Int64);
    return static_cast<std::int64_t>(bits_);
}
std::uint64_t Value::AsUInt64() const {
    Expect(PrimitiveType::UInt64);
    return bits_;
}
float Value::AsSingle() const {
    Expect(PrimitiveType::Single);
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits_));
}
double Value::AsDouble() const {
    Expect(PrimitiveType::Double);
    return std::bit_cast<double>(bits_);
}
DecimalNumber Value::AsDecimal() const {
    Expect(PrimitiveType::Decimal);
    DecimalNumber d;
    d.lo = static_cast<std::uint32_t>(bits_);
    d.mid = static_cast<std::uint32_t>(bits_ >> 32);
    d.hi = decimalHigh_;
    d.scale = decimalScale_;
    d.negative = decimalNegative_;
    return d;
}
std::uint64_t Value::AsDateTime() const {
    Expect(PrimitiveType::DateTime);
    return bits_;
}
std::int64_t Value::AsTimeSpan() const {
    Expect(PrimitiveType::TimeSpan);
    return static_cast<std::int64_t>(bits_);
}

} // namespace engine::nrbf
