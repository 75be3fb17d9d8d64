// A problem in a content file that its author can act on: which file, where in it (a JSON
// pointer such as /objects/0/components/1/fields/_speed) and what is wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string jsonPath, std::string reason)
        : std::runtime_error(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + reason),
          _file(std::move(file)), _jsonPath(std::move(jsonPath)), _reason(std::move(reason)) {}

    const std::string& File() const { return _file; }
    const std::string& JsonPath() const { return _jsonPath; }
    const std::string& Reason() const { return _reason; }

private:
    std::string _file, _jsonPath, _reason;
};

} // namespace engine
