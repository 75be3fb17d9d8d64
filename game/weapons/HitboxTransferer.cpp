/*
 * Forwards the trigger entries of one game object to the callback handed to Add.
 */
#include "game/weapons/HitboxTransferer.h"

namespace Game::Characters {

HitboxTransferer& HitboxTransferer::Add(engine::GameObject& target, Callback callback) {
    auto& transferer = target.AddComponent<HitboxTransferer>();
    transferer._callback = std::move(callback);
    return transferer;
}

void HitboxTransferer::OnTriggerEnter(engine::Collider& other) {
    if (_callback) _callback(other);
}

} // namespace Game::Characters

// The callback is not registered, so a component created without Add ignores its triggers.
QUORVEL_TYPE_NAMED(Game::Characters::HitboxTransferer, "HitboxTransferer") {
    type.Base<engine::Behaviour>();
}
