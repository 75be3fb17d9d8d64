/*
 * Describes the held value for messages by using the variant's index to pick from a table.
 */
#include "foundation/data/BoxedValue.h"

namespace quorvel::Runtime {

std::string BoxedValue::Describe() const {
    static const char* const NAMES[] = {"an empty box",           "a boxed bool",       "a boxed int",
                                        "a boxed long",           "a boxed float",      "a boxed double",
                                        "a boxed string",         "a boxed Vector2",    "a boxed Vector3",
                                        "a boxed Vector4",        "a boxed Quaternion", "a boxed Color",
                                        "a boxed AnimationCurve", "a boxed reference"};
    // Catches a differing count, not a differing order: entries must follow Storage, where index 4
    // is float.
    static_assert(std::size(NAMES) == std::variant_size_v<Storage>);
    return NAMES[_value.index()];
}

} // namespace quorvel::Runtime
