/*
 * Turns an enumeration value into text: empty when unset, its registered name, or else the plain
 * number.
 */
#include "foundation/statemachine/EnumValue.h"

#include "engine/core/Reflection.h"

namespace quorvel::Runtime {

std::string EnumValue::ToString() const {
    if (!IsSet()) return {};
    if (const engine::EnumInfo* info = engine::TypeRegistry::FindEnum(_type))
        if (const std::string* name = info->NameOf(_value)) return *name;
    return std::to_string(_value);
}

} // namespace quorvel::Runtime
