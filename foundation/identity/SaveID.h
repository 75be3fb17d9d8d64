// The identifier of anything saved or recognised across runs (saveables, items, stats, scene
// handles, room content). Its identifier string is the GUID or the custom save id, as `idType` says.
// Identifiers are generated once when content is authored and stored with it.
#pragma once

#include "engine/core/Reflection.h"

#include <string>

namespace quorvel::Runtime {

enum class IDType : int { GUID = 0, SaveID = 1 };

struct SaveID {
    IDType idType = IDType::GUID;
    std::string _saveID;
    std::string _GUID;

    const std::string& ToString() const { return idType == IDType::GUID ? _GUID : _saveID; }
    operator const std::string&() const { return ToString(); }

    void GenerateGUID() { _GUID = NewGUID(); }
    // An authoring hook; nothing happens at run time.
    void Validate(const std::string& identifier, const engine::Object* owner) const {
        (void)identifier;
        (void)owner;
    }

    // A new random GUID: 36 characters, lower-case hexadecimal in groups of 8-4-4-4-12.
    static std::string NewGUID();
};

} // namespace quorvel::Runtime
