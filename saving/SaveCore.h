// What every save file shares: the one serializer (a type registry of the framework's and the game's
// save records, with the vector surrogates and the installed binder), the encoding switch, unique
// names and the folder helpers. Built on first use and reused for every file.
#pragma once

#include "engine/nrbf/TypeRegistry.h"

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorvel::Runtime::Saving {

enum class SerializationType : int { Binary = 0 };

// A key/value entry of an adaptable save file.
struct Entry {
    std::string key;
    std::any value;
};

class SaveCore {
public:
    // Marks a file set aside because it could not be read: "<file>.unreadable", "<file>.unreadable-2".
    static constexpr const char* UNREADABLE_SUFFIX = ".unreadable";
    static bool IsKeptAside(const std::string& path);

    // The shared registry. Modules add their save records with AddRecords before first use or after.
    static engine::nrbf::TypeRegistry& Registry();
    static void AddRecords(const std::function<void(engine::nrbf::TypeRegistry&)>& registrar);

    // "Invalid serialization type" for any encoding but Binary.
    static std::vector<std::uint8_t> Serialize(SerializationType type, const std::any& graph);
    static std::any Deserialize(SerializationType type, const std::vector<std::uint8_t>& bytes);
    // The binder must outlive its use; null looks names up as read.
    static void SetSerializationBinder(const engine::nrbf::TypeBinder* binder);

    static std::string GenerateUniqueName();
    static void CreateFolder(const std::string& path);
    static bool FolderExists(const std::string& path);
    // Copies the save files directly inside `from`; temporary and set-aside files stay behind.
    static void CopyFolderWithFiles(const std::string& from, const std::string& to);
    static void RenameFolder(const std::string& path, const std::string& newPath);
};

} // namespace quorvel::Runtime::Saving
