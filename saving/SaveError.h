// Failures of the save system that end an operation, with the exact messages the game shows.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvel::Runtime::Saving {

// A misconfigured system or saveable (an encoding that does not exist, an entry without its data
// object), or a file that cannot be written: the operation ends and no file is touched.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file whose content cannot be read back (damaged, foreign, or from a game it does not fit): the
// save system sets that file aside and its saveable starts from defaults.
class SaveFileError : public SaveError {
public:
    using SaveError::SaveError;
};

} // namespace quorvel::Runtime::Saving
