/*
 * Fills the collider list on Awake from the object's own colliders, unless content has already
 * given it some.
 */
#include "foundation/interactions/Hitbox.h"

namespace quorvel::Runtime::Interactions {

void Hitbox::Awake() {
    // A partly filled list also stays as it is; nothing is added to it.
    if (!colliders.empty()) return;
    for (engine::Collider* c : gameObject().GetComponents<engine::Collider>())
        colliders.emplace_back(c);
}

} // namespace quorvel::Runtime::Interactions

QUORVEL_TYPE_NAMED(quorvel::Runtime::Interactions::Hitbox, "Hitbox") {
    using quorvel::Runtime::Interactions::Hitbox;
    type.Base<engine::Component>().Field<&Hitbox::colliders>("colliders").Field<&Hitbox::_owner>("_owner");
}
