// Puts a component of this scene into a shared ComponentReference asset, by itself when enabled
// (with `_autoReference`) or when SetReference is called (from code or a content event).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "foundation/references/ComponentReference.h"

namespace quorvel::Runtime {

class ComponentReferenceLink : public engine::Behaviour {
public:
    // Stores `_target` into `_source`; without a `_source` it logs and changes nothing.
    void SetReference();

    engine::Component* Target() const { return _target.Get(); }
    ComponentReference* Source() const { return _source.Get(); }

protected:
    void OnEnable() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::Component> _target;
    engine::Ref<ComponentReference> _source;
    bool _autoReference = true;
};

} // namespace quorvel::Runtime
