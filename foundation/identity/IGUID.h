// Anything recognised across runs by a GUID text (scene handles, items, room content).
#pragma once

#include <string>

namespace quorvel::Runtime {

class IGUID {
public:
    virtual ~IGUID() = default;
    virtual std::string GetGUID() const = 0;
};

} // namespace quorvel::Runtime
