// Raised when an animation-event listener is wired wrongly: two entries for one identifier, or
// an event for an identifier it does not know.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvel::Runtime {

class AnimationEventError : public std::runtime_error {
public:
    explicit AnimationEventError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace quorvel::Runtime
