/*
 * Keeps the registrations in one vector and finds them through three tables, by key, by C++ type
 * and by the type of a vector of them, each giving a position in that vector. Add fills them
 * together, and the lookups return nullptr for a type that was not registered. The pointers they
 * return lead into the vector, so they hold only until the next Add, which may move the entries.
 */
#include "engine/nrbf/TypeRegistry.h"

#include "engine/nrbf/GraphError.h"

namespace engine::nrbf {

std::string LibraryDisplayName(std::string_view name) {
    return std::string(name) + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

TypeRegistry::TypeRegistry(RegistrySettings settings)
    : _gameLibrary(LibraryDisplayName(settings.gameLibrary)),
      _frameworkLibrary(LibraryDisplayName(settings.frameworkLibrary)) {}

void TypeRegistry::Add(TypeRegistration registration, std::type_index vectorType) {
    if (registration.key.typeName.empty()) throw GraphError("a registered type needs a type name");
    // All checks come before the first change, so a refused registration leaves the registry as it
    // was.
    if (_byKey.count(registration.key) != 0) {
        throw GraphError("type " + registration.key.typeName + " in " + registration.key.library +
                         " is registered twice");
    }
    if (_byType.Contains(registration.type)) {
        throw GraphError("a C++ type is registered twice, the second time as " + registration.key.typeName);
    }
    // The position the entry is about to take. TypedWriter addresses its own table by it, so
    // entries must keep their order.
    const std::size_t index = _registrations.size();
    registration.index = index;
    for (std::size_t i = 0; i < registration.members.size(); ++i) {
        // Arrays of primitives are collected too, since just the two plain kinds are left out.
        const BinaryType kind = registration.members[i].type.kind;
        if (kind != BinaryType::Primitive && kind != BinaryType::String)
            registration.objectMembers.push_back(i);
    }
    _byKey.emplace(registration.key, index);
    _byType.Emplace(registration.type, index);
    _byVectorType.Emplace(vectorType, index);
    _registrations.push_back(std::move(registration));
}

TypeKey TypeRegistry::Bind(const std::string& library, const std::string& typeName) const {
    if (_binder != nullptr) return _binder->BindToType(library, typeName);
    return {library, typeName};
}

const TypeRegistration* TypeRegistry::FindByType(std::type_index type) const {
    const std::size_t* found = _byType.Find(type);
    return found == nullptr ? nullptr : &_registrations[*found];
}

const TypeRegistration* TypeRegistry::FindByVectorType(std::type_index vectorType) const {
    const std::size_t* found = _byVectorType.Find(vectorType);
    return found == nullptr ? nullptr : &_registrations[*found];
}

const TypeRegistration* TypeRegistry::FindByKey(const TypeKey& key) const {
    const auto found = _byKey.find(key);
    return found == _byKey.end() ? nullptr : &_registrations[found->second];
}

} // namespace engine::nrbf
