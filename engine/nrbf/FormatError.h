// The failure of reading an MS-NRBF stream: where in the stream it happened and what was wrong.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine::nrbf {

class FormatError : public std::runtime_error {
public:
    FormatError(std::size_t offset, std::string reason)
        : std::runtime_error("invalid NRBF stream at byte " + std::to_string(offset) + ": " + reason),
          _offset(offset), _reason(std::move(reason)) {}

    std::size_t Offset() const { return _offset; }
    const std::string& Reason() const { return _reason; }

private:
    std::size_t _offset;
    std::string _reason;
};

} // namespace engine::nrbf
