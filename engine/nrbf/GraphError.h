// The failure of building, writing or converting an object graph: a value that does not fit its
// declared type, a type nobody registered, a graph the formatter could not have written.
#pragma once

#include <stdexcept>
#include <string>

namespace engine::nrbf {

class GraphError : public std::runtime_error {
public:
    explicit GraphError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace engine::nrbf
