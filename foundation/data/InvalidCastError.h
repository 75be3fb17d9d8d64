// Raised when a boxed value is read as a type it does not hold.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvel::Runtime {

class InvalidCastError : public std::runtime_error {
public:
    explicit InvalidCastError(const std::string& message);
};

} // namespace quorvel::Runtime
