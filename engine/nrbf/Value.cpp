#include "engine/nrbf/Value.h"

#include "engine/nrbf/GraphError.h"

#include <bit>
#include <string>

namespace engine::nrbf {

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

void Value::Mismatch(PrimitiveType type) const {
    std::string found = kind_ == Kind::Null     ? std::string("null")
                        : kind_ == Kind::Object ? std::string("an object")
                                                : std::string(PrimitiveTypeName(type_));
    throw GraphError("expected a " + std::string(PrimitiveTypeName(type)) + " value, found " + found);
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

} // namespace engine::nrbf
