/*
 * Lets the first awakened component claim the slot in its identifier asset and destroys the game
 * object of a later one. The slot is freed along with its holder, so another component can then
 * claim it.
 */
#include "foundation/singletons/ModularSingleton.h"

#include "engine/core/GameObject.h"
#include "foundation/assets/MissingReferenceError.h"

namespace quorvel::Runtime {

void ModularSingleton::Awake() {
    SingletonIdentifier* identifier = _identifier.Get();
    if (!identifier)
        throw MissingReferenceError("ModularSingleton on '" + gameObject().Name() + "' has no _identifier");
    if (!identifier->instance.Empty()) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    identifier->instance = engine::Ref<engine::Object>(this);
    if (_persistent) engine::Object::DontDestroyOnLoad(&gameObject());
    // Runs last so that listeners already find the slot filled.
    _onInitialize.Invoke();
}

void ModularSingleton::OnDestroy() {
    SingletonIdentifier* identifier = _identifier.Get();
    // A refused duplicate is destroyed too, and without the comparison it would empty the winner's
    // slot.
    if (identifier && identifier->instance.Get() == this) identifier->instance.Reset();
}

} // namespace quorvel::Runtime

QUORVEL_TYPE_NAMED(quorvel::Runtime::ModularSingleton, "ModularSingleton") {
    using quorvel::Runtime::ModularSingleton;
    type.Base<engine::Behaviour>()
        .Field<&ModularSingleton::_persistent>("_persistent")
        .Field<&ModularSingleton::_identifier>("_identifier")
        .Field<&ModularSingleton::_onInitialize>("_onInitialize");
}
