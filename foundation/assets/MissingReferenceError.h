// Raised when content left a reference empty that an operation cannot do without (a null entry
// in an initializer's or a listener's list, a variable reference with no data object).
#pragma once

#include <stdexcept>
#include <string>

namespace quorvel::Runtime {

class MissingReferenceError : public std::runtime_error {
public:
    explicit MissingReferenceError(const std::string& message);
};

} // namespace quorvel::Runtime
