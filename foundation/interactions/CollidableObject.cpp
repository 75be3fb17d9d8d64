/*
 * Each contact callback is passed on twice, to code listeners and then to the events wired in
 * content. The three trigger callbacks share Raise, which wraps the collider in a Ref for the
 * content side; the two collision callbacks follow the same order by hand, since their content
 * events carry no argument.
 */
#include "foundation/interactions/CollidableObject.h"

namespace quorvel::Runtime::Interactions {

namespace {
void Raise(engine::Event<engine::Collider&>& code,
           const engine::PersistentEvent<engine::Ref<engine::Collider>>& editor, engine::Collider& other) {
    // Made before any listener runs, while the collider is still alive; a code listener might
    // destroy it.
    engine::Ref<engine::Collider> ref(other);
    if (code.Count() > 0) code.Invoke(other);
    editor.Invoke(ref);
}
} // namespace

void CollidableObject::OnTriggerEnter(engine::Collider& other) {
    Raise(onTriggerEnter, _onTriggerEnter, other);
}
void CollidableObject::OnTriggerExit(engine::Collider& other) {
    Raise(onTriggerExit, _onTriggerExit, other);
}
void CollidableObject::OnTriggerStay(engine::Collider& other) {
    Raise(onTriggerStay, _onTriggerStay, other);
}
void CollidableObject::OnCollisionEnter(const engine::Collision& collision) {
    if (onCollisionEnter.Count() > 0) onCollisionEnter.Invoke(collision);
    _onCollisionEnter.Invoke();
}
void CollidableObject::OnCollisionExit(const engine::Collision& collision) {
    if (onCollisionExit.Count() > 0) onCollisionExit.Invoke(collision);
    _onCollisionExit.Invoke();
}

} // namespace quorvel::Runtime::Interactions

QUORVEL_TYPE_NAMED(quorvel::Runtime::Interactions::CollidableObject, "CollidableObject") {
    using quorvel::Runtime::Interactions::CollidableObject;
    // The strings are the names under which the private events are reflected, so they must keep
    // matching the content that fills them.
    type.Base<engine::Behaviour>()
        .Field<&CollidableObject::_onTriggerEnter>("_onTriggerEnter")
        .Field<&CollidableObject::_onTriggerExit>("_onTriggerExit")
        .Field<&CollidableObject::_onTriggerStay>("_onTriggerStay")
        .Field<&CollidableObject::_onCollisionEnter>("_onCollisionEnter")
        .Field<&CollidableObject::_onCollisionExit>("_onCollisionExit");
}
