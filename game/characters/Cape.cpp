/*
 * Finds its cloth in Awake, hangs it on an anchor and gives it the wearer's colliders in Init, and
 * destroys it in OnUnequip; a cape without cloth skips all of this.
 */
#include "game/characters/Cape.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Game::Characters {

void Cape::Awake() {
    // Searched for only when none is assigned.
    if (!_meshCloth) _meshCloth = gameObject().GetComponentInChildren<engine::cloth::Cloth>(true);
    SkinDecoration::Awake();
}

void Cape::Init(ClothController& controller) {
    engine::cloth::Cloth* cloth = _meshCloth.Get();
    if (!cloth) return;
    // Out at the scene root it would otherwise hang from itself.
    if (!cloth->Anchor()) cloth->SetAnchor(&transform());
    cloth->transform().SetParent(nullptr, true);
    for (const auto& collider : controller.ClothColliders())
        if (collider) cloth->AddCollider(*collider);
}

void Cape::OnUnequip() {
    // The cloth is no longer a child by then, so destroying the decoration would leave it behind.
    if (engine::cloth::Cloth* cloth = _meshCloth.Get()) engine::Object::Destroy(&cloth->gameObject());
}

void Cape::RemoveCollider(engine::cloth::ClothCollider& collider) {
    if (engine::cloth::Cloth* cloth = _meshCloth.Get()) cloth->RemoveCollider(collider);
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::Cape, "Cape") {
    using Game::Characters::Cape;
    type.Base<Game::Characters::ClothModule>().Field<&Cape::_meshCloth>("_meshCloth");
}
