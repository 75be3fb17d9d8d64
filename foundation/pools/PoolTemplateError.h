// Raised when a pool cannot make a copy: its template is gone, or a prefab template's root lacks
// the pooled component.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvel::Runtime {

class PoolTemplateError : public std::runtime_error {
public:
    explicit PoolTemplateError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace quorvel::Runtime
