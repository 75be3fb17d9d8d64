/*
 * Answers a component's transform and tag queries through its game object, names its type and
 * starts its destruction. The forwarding calls need the component to be attached to an object
 * first.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <cxxabi.h>
#include <memory>

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return _gameObject->transform();
}
const std::string& Component::Tag() const {
    return _gameObject->Tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return _gameObject->CompareTag(tag);
}

std::string Component::TypeName() const {
    // The registered name wins; unregistered types fall back to the demangled C++ name, or the raw
    // one if demangling fails. The demangled buffer comes from malloc, hence std::free as the
    // deleter.
    if (const TypeInfo* t = TypeRegistry::Of(*this)) return t->Name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : typeid(*this).name();
}

void Component::DestroyNow() {
    if (_destroyed) return;
    // Refused because the object's other components reach their Transform through it by reference.
    if (dynamic_cast<Transform*>(this)) {
        Log::Error("Destroying the Transform of '" + _gameObject->Name() +
                       "' is not permitted; destroy the game object instead.",
                   this);
        return;
    }
    _gameObject->DestroyComponent(*this);
}

} // namespace engine

// Registers no members; it lets derived types such as Behaviour name Component as their base.
QUORVEL_TYPE_NAMED(engine::Component, "Component") {}
// Screens and buttons switch objects straight from content events.
QUORVEL_TYPE_NAMED(engine::GameObject, "GameObject") {
    type.Method<&engine::GameObject::SetActive>("SetActive");
}
