// Failures of the save system that end an operation, with the exact messages the game shows.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvel::Runtime::Saving {

class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace quorvel::Runtime::Saving
