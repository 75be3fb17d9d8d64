/*
 * Publishes a scene component into a shared asset. Enabling the link runs SetReference when the
 * switch is on, and content can call the same method by its registered name.
 */
#include "foundation/references/ComponentReferenceLink.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace quorvel::Runtime {

void ComponentReferenceLink::SetReference() {
    ComponentReference* source = _source.Get();
    if (!source) {
        engine::Log::Error("ComponentReferenceLink on " + gameObject().Name() + " has no _source", this);
        return;
    }
    // An empty _target is passed on as null, replacing what the asset held before.
    source->SetReference(_target.Get());
}

void ComponentReferenceLink::OnEnable() {
    if (_autoReference) SetReference();
}

} // namespace quorvel::Runtime

QUORVEL_TYPE_NAMED(quorvel::Runtime::ComponentReferenceLink, "ComponentReferenceLink") {
    using quorvel::Runtime::ComponentReferenceLink;
    type.Base<engine::Behaviour>()
        .Field<&ComponentReferenceLink::_target>("_target")
        .Field<&ComponentReferenceLink::_source>("_source")
        .Field<&ComponentReferenceLink::_autoReference>("_autoReference")
        .Method<&ComponentReferenceLink::SetReference>("SetReference");
}
