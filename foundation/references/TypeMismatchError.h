// Raised when a shared component reference holds a component of another type than the one asked
// for: content wired the wrong component.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvel::Runtime {

class TypeMismatchError : public std::runtime_error {
public:
    explicit TypeMismatchError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace quorvel::Runtime
