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
          offset_(offset), reason_(std::move(reason)) {}

    std::size_t Offset() const { return offset_; }
    const std::string& Reason() const { return reason_; }

private:
    std::size_t offset_;
    std::string reason_;
};

} // namespace engine::nrbf
