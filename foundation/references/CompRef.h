// A designer's choice between a component wired directly and one found through a shared
// ComponentReference (when the component lives in another scene). Register it per component
// type in the Registrations.cpp of the folder that uses it:
//
//     QUORVEL_TYPE_NAMED(quorvel::Runtime::CompRef<engine::Camera>, "CompRef<Camera>") {
//         quorvel::Runtime::CompRef<engine::Camera>::RegisterFields(type);
//     }
//     "_camera": {"_refrenceType": "LinkReference", "_linkedReference": {"$asset": "refs/LevelCamera"}}
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "foundation/references/ComponentReference.h"

namespace quorvel::Runtime {

enum class RefrenceType { DirectReference = 0, LinkReference = 1 };

template <typename T> struct CompRef {
    RefrenceType _refrenceType = RefrenceType::DirectReference;
    engine::Ref<T> _directReference;
    engine::Ref<ComponentReference> _linkedReference;

    // The direct component, or the linked asset's component as a T (null when the asset is unset
    // or holds nothing; a component of another type throws TypeMismatchError).
    T* Reference() const {
        if (_refrenceType == RefrenceType::DirectReference) return _directReference.Get();
        const ComponentReference* link = _linkedReference.Get();
        T* out = nullptr;
        if (!link || !link->TryGetReference(out)) return nullptr;
        return out;
    }
    operator T*() const { return Reference(); }

    static void RegisterFields(engine::TypeInfo& type) {
        type.Field<&CompRef::_refrenceType>("_refrenceType");
        type.Field<&CompRef::_directReference>("_directReference");
        type.Field<&CompRef::_linkedReference>("_linkedReference");
    }
};

} // namespace quorvel::Runtime
