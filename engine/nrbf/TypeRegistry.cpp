#include "engine/nrbf/TypeRegistry.h"

#include "engine/nrbf/GraphError.h"

namespace engine::nrbf {

std::string LibraryDisplayName(std::string_view name) {
    return std::string(name) + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

TypeRegistry::TypeRegistry(RegistrySettings settings)
    : gameLibrary_(LibraryDisplayName(settings.gameLibrary)),
      frameworkLibrary_(LibraryDisplayName(settings.frameworkLibrary)) {}

void TypeRegistry::Add(TypeRegistration registration, std::type_index vectorType) {
    if (registration.key.typeName.empty()) throw GraphError("a registered type needs a type name");
    if (byKey_.count(registration.key) != 0) {
        throw GraphError("type " + registration.key.typeName + " in " + registration.key.library +
                         " is registered twice");
    }
    if (byType_.Contains(registration.type)) {
        throw GraphError("a C++ type is registered twice, the second time as " + registration.key.typeName);
    }
    const std::size_t index = registrations_.size();
    byKey_.emplace(registration.key, index);
    byType_.Emplace(registration.type, index);
    byVectorType_.Emplace(vectorType, index);
    registrations_.push_back(std::move(registration));
}

TypeKey TypeRegistry::Bind(const std::string& library, const std::string& typeName) const {
    if (binder_ != nullptr) return binder_->BindToType(library, typeName);
    return {library, typeName};
}

const TypeRegistration* TypeRegistry::FindByType(std::type_index type) const {
    const std::size_t* found = byType_.Find(type);
    return found == nullptr ? nullptr : &registrations_[*found];
}

const TypeRegistration* TypeRegistry::FindByVectorType(std::type_index vectorType) const {
    const std::size_t* found = byVectorType_.Find(vectorType);
    return found == nullptr ? nullptr : &registrations_[*found];
}

const TypeRegistration* TypeRegistry::FindByKey(const TypeKey& key) const {
    const auto found = byKey_.find(key);
    return found == byKey_.end() ? nullptr : &registrations_[found->second];
}

} // namespace engine::nrbf
