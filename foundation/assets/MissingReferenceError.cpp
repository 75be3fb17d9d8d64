/*
 * Hands the message to std::runtime_error, which returns it from what().
 */
#include "foundation/assets/MissingReferenceError.h"

namespace quorvel::Runtime {

MissingReferenceError::MissingReferenceError(const std::string& message) : std::runtime_error(message) {}

} // namespace quorvel::Runtime
