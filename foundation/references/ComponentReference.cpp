/*
 * Builds the message thrown when a shared reference holds a component of another type than
 * requested, and registers the asset's single field for content.
 */
#include "foundation/references/ComponentReference.h"

#include <typeindex>

namespace quorvel::Runtime {

// Content names where the type has one, else the compiler's.
std::string ComponentReference::TypeName(const std::type_info& type) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(type));
    return info ? info->Name() : type.name();
}

std::string ComponentReference::MismatchMessage(const engine::Component& current,
                                                const std::string& requested) {
    // typeid of the reference gives the object's dynamic type, so a camera held as a plain
    // Component is named as the camera.
    return "Type mismatch. Current component type: " + TypeName(typeid(current)) + ". " +
           "Requested component type: " + requested;
}

} // namespace quorvel::Runtime

QUORVEL_TYPE_NAMED(quorvel::Runtime::ComponentReference, "ComponentReference") {
    type.Base<quorvel::Runtime::NestedAsset>().Field<&quorvel::Runtime::ComponentReference::_reference>(
        "_reference");
}
