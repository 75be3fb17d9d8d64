// Content registrations of the Optional<T> fields designers use most.
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "foundation/extensions/Optional.h"

#include <string>

using quorvel::Extensions::Optional;

// Registers six instantiations of Optional<T> with the reflection system, each with its enabled
// flag and its value as two named fields. The strings are given separately from the C++ types, so
// they can differ from them: Optional<std::string> goes in as "Optional<string>" and
// Optional<engine::Vector3> as "Optional<Vector3>". Another T needs a block of its own in the same
// pattern, since nothing here covers the template as a whole.
QUORVEL_TYPE_NAMED(Optional<bool>, "Optional<bool>") {
    type.Field<&Optional<bool>::enabled>("enabled").Field<&Optional<bool>::value>("value");
}
QUORVEL_TYPE_NAMED(Optional<int>, "Optional<int>") {
    type.Field<&Optional<int>::enabled>("enabled").Field<&Optional<int>::value>("value");
}
QUORVEL_TYPE_NAMED(Optional<float>, "Optional<float>") {
    type.Field<&Optional<float>::enabled>("enabled").Field<&Optional<float>::value>("value");
}
QUORVEL_TYPE_NAMED(Optional<std::string>, "Optional<string>") {
    type.Field<&Optional<std::string>::enabled>("enabled").Field<&Optional<std::string>::value>("value");
}
QUORVEL_TYPE_NAMED(Optional<engine::Vector3>, "Optional<Vector3>") {
    type.Field<&Optional<engine::Vector3>::enabled>("enabled").Field<&Optional<engine::Vector3>::value>(
        "value");
}
QUORVEL_TYPE_NAMED(Optional<engine::Color>, "Optional<Color>") {
    type.Field<&Optional<engine::Color>::enabled>("enabled").Field<&Optional<engine::Color>::value>("value");
}
