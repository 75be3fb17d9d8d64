// The game's type binder: save files written under an old name of the game's library are read as
// today's. Each conversion lists the full library names of old builds and the name to use instead.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/nrbf/TypeBinder.h"
#include "saving/SerializationBinderObject.h"

#include <string>
#include <vector>

namespace Game::Scripts::Runtime::Saving {

struct AssemblyConversion {
    std::vector<std::string> oldAssemblies;
    std::string newAssembly;
};

class CustomBinder : public engine::nrbf::TypeBinder {
public:
    // The first conversion listing the library exactly (case-sensitive) renames it; the registry
    // then resolves the type, and a name it does not know fails the read.
    engine::nrbf::TypeKey BindToType(const std::string& assemblyName,
                                     const std::string& typeName) const override;

    std::vector<AssemblyConversion> _conversions;
};

class SerializationBinder : public quorvel::Runtime::Saving::SerializationBinderObject {
public:
    SerializationBinder() = default;
    const engine::nrbf::TypeBinder* Binder() const override { return &_binder; }
    CustomBinder& Custom() { return _binder; }

private:
    QUORVEL_REFLECTED
    CustomBinder _binder;
};

} // namespace Game::Scripts::Runtime::Saving
