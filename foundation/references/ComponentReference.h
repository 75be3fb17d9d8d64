// A data asset that holds one component, so objects in different scenes can find each other
// (the level's camera, read by the rooms screen): a ComponentReferenceLink in one scene fills
// it, readers anywhere ask it for the component as the type they need.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "foundation/assets/NestedAsset.h"
#include "foundation/references/TypeMismatchError.h"

#include <string>
#include <typeinfo>

namespace quorvel::Runtime {

class ComponentReference : public NestedAsset {
public:
    engine::Component* Reference() const { return _reference.Get(); }
    // Set and still alive.
    bool HasReference() const { return !_reference.Empty(); }
    void SetReference(engine::Component* component) { _reference = component; }

    // The reference as a T, or null when there is none or it is another type.
    template <typename T> T* GetReference() const { return dynamic_cast<T*>(_reference.Get()); }
    // False with null when nothing is referenced; true with the reference when it is a T.
    // Throws TypeMismatchError when it is another type.
    template <typename T> bool TryGetReference(T*& out) const {
        out = nullptr;
        engine::Component* current = _reference.Get();
        if (!current) return false;
        out = dynamic_cast<T*>(current);
        if (!out) throw TypeMismatchError(MismatchMessage(*current, TypeName(typeid(T))));
        return true;
    }

private:
    QUORVEL_REFLECTED
    static std::string TypeName(const std::type_info& type);
    static std::string MismatchMessage(const engine::Component& current, const std::string& requested);

    engine::Ref<engine::Component> _reference;
};

} // namespace quorvel::Runtime
