/*
 * Owns the type registry that Serialize and Deserialize share, and wraps the file store for work
 * on folders. The registry is built on first use: framework records first, then the queued
 * registrars in the order they were added. Reading turns format and graph failures into
 * SaveFileError, so callers can treat both as a bad file.
 */
#include "saving/SaveCore.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/GraphError.h"
#include "engine/nrbf/Surrogates.h"
#include "engine/storage/FileStore.h"
#include "foundation/identity/SaveID.h"
#include "saving/GenericSave.h"
#include "saving/SaveError.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

namespace quorvel::Runtime::Saving {

using namespace engine::nrbf;

namespace {

// A static inside a function is built on the first call, so registrars can be added during static
// initialisation of other files, whatever order those run in.
std::vector<std::function<void(TypeRegistry&)>>& PendingRecords() {
    static std::vector<std::function<void(TypeRegistry&)>> pending;
    return pending;
}

std::unique_ptr<TypeRegistry>& TheRegistry() {
    static std::unique_ptr<TypeRegistry> registry;
    return registry;
}

void RegisterFrameworkRecords(TypeRegistry& r) {
    // The member list, the writer and the reader must agree on the names "key" and "value"; change
    // all three together.
    r.Register<Entry>(
        {r.FrameworkLibrary(), "quorvel.Runtime.Saving.AdaptableSave+Entry"},
        {{"key", MemberType::String()}, {"value", MemberType::Object()}},
        [](const Entry& e, ClassWriter& w) {
            w.Set("key", e.key);
            w.Set("value", e.value);
        },
        [](const ClassReader& reader, Entry& e) {
            e.key = reader.Get<std::string>("key");
            e.value = reader.GetAny("value");
        },
        TypeKind::ValueType);
    r.Register<MonoSaveEntry>(
        {r.FrameworkLibrary(), "quorvel.Runtime.Saving.GenericSave+MonoSaveEntry"},
        {{"key", MemberType::String()}, {"value", MemberType::Object()}},
        [](const MonoSaveEntry& e, ClassWriter& w) {
            w.Set("key", e.key);
            w.Set("value", e.value);
        },
        [](const ClassReader& reader, MonoSaveEntry& e) {
            e.key = reader.Get<std::string>("key");
            e.value = reader.GetAny("value");
        });
    RegisterMathSurrogates<engine::Vector3, engine::Quaternion>(r);
}

} // namespace

TypeRegistry& SaveCore::Registry() {
    auto& registry = TheRegistry();
    if (!registry) {
        registry = std::make_unique<TypeRegistry>();
        // The pointer is already set here, so a registrar that asks for Registry() gets the one
        // being filled instead of starting another.
        RegisterFrameworkRecords(*registry);
        for (auto& add : PendingRecords())
            add(*registry);
    }
    return *registry;
}

void SaveCore::AddRecords(const std::function<void(TypeRegistry&)>& registrar) {
    PendingRecords().push_back(registrar);
    // Before first use a registrar only waits in the queue. Once the registry exists the queue is
    // not read again, so a late registrar has to run at once.
    if (TheRegistry()) registrar(*TheRegistry());
}

std::vector<std::uint8_t> SaveCore::Serialize(SerializationType type, const std::any& graph) {
    if (type != SerializationType::Binary) throw SaveError("Invalid serialization type");
    return Registry().Serialize(graph);
}

std::any SaveCore::Deserialize(SerializationType type, const std::vector<std::uint8_t>& bytes) {
    if (type != SerializationType::Binary) throw SaveError("Invalid serialization type");
    try {
        return Registry().Deserialize<std::any>(bytes);
    } catch (const FormatError& e) {
        throw SaveFileError(e.what());
    } catch (const GraphError& e) {
        throw SaveFileError(e.what());
    }
}

void SaveCore::SetSerializationBinder(const TypeBinder* binder) {
    // Setting a binder counts as first use and builds the registry if needed.
    Registry().SetBinder(binder);
}

std::string SaveCore::GenerateUniqueName() {
    return SaveID::NewGUID();
}

void SaveCore::CreateFolder(const std::string& path) {
    engine::FileStore::Current().CreateFolder(path);
}
bool SaveCore::FolderExists(const std::string& path) {
    return engine::FileStore::Current().FolderExists(path);
}

void SaveCore::CopyFolderWithFiles(const std::string& from, const std::string& to) {
    auto& store = engine::FileStore::Current();
    store.CreateFolder(to);
    for (const std::string& file : store.ListFiles(from, false)) {
        // A half-written file or one set aside as unreadable is no part of the slot's saves.
        if (engine::FileStore::IsTemporary(file) || IsKeptAside(file)) continue;
        std::string target = (std::filesystem::path(to) / std::filesystem::path(file).filename()).string();
        // A file already in the destination wins, so repeating a copy overwrites nothing.
        if (!store.FileExists(target)) store.CopyFile(file, target);
    }
}

// True when the name ends in UNREADABLE_SUFFIX, or in that suffix, a dash and digits. After the
// last suffix, nothing or "-12" counts, while "-" alone, "12" or "-1a" does not.
bool SaveCore::IsKeptAside(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t mark = name.rfind(UNREADABLE_SUFFIX);
    if (mark == std::string::npos) return false;
    const std::string rest = name.substr(mark + std::strlen(UNREADABLE_SUFFIX));
    return rest.empty() ||
           (rest.size() > 1 && rest[0] == '-' &&
            std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

void SaveCore::RenameFolder(const std::string& path, const std::string& newPath) {
    engine::FileStore::Current().Move(path, newPath);
}

} // namespace quorvel::Runtime::Saving
