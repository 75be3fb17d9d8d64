/*
 * Hands the message to std::runtime_error, so what() returns it.
 */
#include "foundation/data/InvalidCastError.h"

namespace quorvel::Runtime {

InvalidCastError::InvalidCastError(const std::string& message) : std::runtime_error(message) {}

} // namespace quorvel::Runtime
