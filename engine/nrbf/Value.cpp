/*
 * Packs floats and decimals into a Value's sixteen bytes, unpacks decimals again, and builds the
 * error for a typed read that meets something else.
 */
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
    // The 96-bit magnitude is split: lo and mid share the 64-bit payload, hi has its own field.
    Value value = Make(PrimitiveType::Decimal, (static_cast<std::uint64_t>(v.mid) << 32) | v.lo);
    value._decimalHigh = v.hi;
    value._decimalScale = v.scale;
    // Zero drops its sign, so that negative zero and zero of the same scale compare equal field by
    // field.
    value._decimalNegative = v.negative && !v.IsZero();
    return value;
}

void Value::Mismatch(PrimitiveType type) const {
    std::string found = _kind == Kind::Null     ? std::string("null")
                        : _kind == Kind::Object ? std::string("an object")
                                                : std::string(PrimitiveTypeName(_type));
    throw GraphError("expected a " + std::string(PrimitiveTypeName(type)) + " value, found " + found);
}

DecimalNumber Value::AsDecimal() const {
    Expect(PrimitiveType::Decimal);
    DecimalNumber d;
    d.lo = static_cast<std::uint32_t>(_bits);
    d.mid = static_cast<std::uint32_t>(_bits >> 32);
    d.hi = _decimalHigh;
    d.scale = _decimalScale;
    d.negative = _decimalNegative;
    return d;
}

} // namespace engine::nrbf
