// Every value of an enumeration, in the order its content names were registered (QUORVEL_ENUM):
// the lists a designer's enum choices are drawn from.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace quorvel::Runtime {

class EnumUtils {
public:
    // Empty, with an error line, for an enumeration that was never registered.
    template <typename T>
    requires std::is_enum_v<T>
    static std::vector<T> GetAllEnumValues() {
        std::vector<T> values;
        const engine::EnumInfo* info = engine::TypeRegistry::FindEnum(typeid(T));
        if (!info) {
            engine::Log::Error(std::string("EnumUtils: enum ") + typeid(T).name() + " is not registered");
            return values;
        }
        values.reserve(info->values.size());
        for (const auto& [name, value] : info->values)
            values.push_back(static_cast<T>(value));
        return values;
    }
};

} // namespace quorvel::Runtime
