#include "saving/SaveCore.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/nrbf/Surrogates.h"
#include "engine/storage/FileStore.h"
#include "foundation/identity/SaveID.h"
#include "saving/GenericSave.h"
#include "saving/SaveError.h"

#include <filesystem>
#include <memory>

namespace quorvel::Runtime::Saving {

using namespace engine::nrbf;

namespace {

std::vector<std::function<void(TypeRegistry&)>>& PendingRecords() {
    static std::vector<std::function<void(TypeRegistry&)>> pending;
    return pending;
}

std::unique_ptr<TypeRegistry>& TheRegistry() {
    static std::unique_ptr<TypeRegistry> registry;
    return registry;
}

void RegisterFrameworkRecords(TypeRegistry& r) {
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
        RegisterFrameworkRecords(*registry);
        for (auto& add : PendingRecords())
            add(*registry);
    }
    return *registry;
}

void SaveCore::AddRecords(const std::function<void(TypeRegistry&)>& registrar) {
    PendingRecords().push_back(registrar);
    if (TheRegistry()) registrar(*TheRegistry());
}

std::vector<std::uint8_t> SaveCore::Serialize(SerializationType type, const std::any& graph) {
    if (type != SerializationType::Binary) throw SaveError("Invalid serialization type");
    return Registry().Serialize(graph);
}

std::any SaveCore::Deserialize(SerializationType type, const std::vector<std::uint8_t>& bytes) {
    if (type != SerializationType::Binary) throw SaveError("Invalid serialization type");
    return Registry().Deserialize<std::any>(bytes);
}

void SaveCore::SetSerializationBinder(const TypeBinder* binder) {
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
        std::string target = (std::filesystem::path(to) / std::filesystem::path(file).filename()).string();
        if (!store.FileExists(target)) store.CopyFile(file, target);
    }
}

void SaveCore::RenameFolder(const std::string& path, const std::string& newPath) {
    engine::FileStore::Current().Move(path, newPath);
}

} // namespace quorvel::Runtime::Saving
