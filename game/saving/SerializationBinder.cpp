/*
 * Maps the library name stored in a save file to the current one, using the configured
 * conversions.
 */
#include "game/saving/SerializationBinder.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Game::Scripts::Runtime::Saving {

engine::nrbf::TypeKey CustomBinder::BindToType(const std::string& assemblyName,
                                               const std::string& typeName) const {
    for (const AssemblyConversion& conversion : _conversions) {
        const auto& old = conversion.oldAssemblies;
        if (std::find(old.begin(), old.end(), assemblyName) == old.end()) continue;
        engine::Log::Info("Old assembly found: " + assemblyName + " for type " + typeName +
                          ". Replacing with " + conversion.newAssembly);
        // Only the library changes; the type name passes through as it was.
        return {conversion.newAssembly, typeName};
    }
    // A library that no conversion lists is returned unchanged, which covers files already written
    // under today's name.
    return {assemblyName, typeName};
}

} // namespace Game::Scripts::Runtime::Saving
