// Raised when scene or level set-up data makes a feature unusable (no level graph assigned,
// two scene handles of a graph sharing a GUID); it ends the operation that met it.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvel::Runtime::SceneManagement {

class SceneManagementError : public std::runtime_error {
public:
    explicit SceneManagementError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace quorvel::Runtime::SceneManagement
