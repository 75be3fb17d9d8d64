// Base of components that only carry one enumeration value chosen by the designer (a room's
// kind, a marker's team), for other components to find and read. A concrete provider registers
// the value with RegisterFields, in the Registrations.cpp of its folder:
//
//     QUORVEL_TYPE_NAMED(quorvel::Runtime::EnumProvider<Game::Team>, "EnumProvider<Team>") {
//         type.Base<engine::Behaviour>();
//         quorvel::Runtime::EnumProvider<Game::Team>::RegisterFields(type);
//     }
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

#include <type_traits>

namespace quorvel::Runtime {

template <typename T>
requires std::is_enum_v<T>
class EnumProvider : public engine::Behaviour {
public:
    T Enum{};

    static void RegisterFields(engine::TypeInfo& type) { type.Field<&EnumProvider::Enum>("Enum"); }

protected:
    EnumProvider() = default;
};

} // namespace quorvel::Runtime
