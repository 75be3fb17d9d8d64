// Decides which registered type a (library, type name) read from a file stands for. Plug one into
// a TypeRegistry to follow renamed libraries or types; without one, names are looked up as read.
#pragma once

#include "engine/nrbf/TypeKey.h"

namespace engine::nrbf {

class TypeBinder {
public:
    virtual ~TypeBinder() = default;
    virtual TypeKey BindToType(const std::string& library, const std::string& typeName) const = 0;
};

} // namespace engine::nrbf
