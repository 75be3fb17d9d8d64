/*
 * Hides the hint when its character dies, through a subscription made in LateInit and removed in
 * OnDestroy.
 */
#include "game/characters/HelpMessageRenderer.h"

#include "engine/core/GameObject.h"
#include "game/characters/DamagableCharacter.h"

namespace Game::Characters {

void HelpMessageRenderer::LateInit() {
    CharacterUIRenderer::LateInit();
    if (DamagableCharacter* damagable = damagableCharacter()) {
        // Kept so that OnDestroy can unsubscribe from the same module; the Ref gives null if that
        // module is already gone.
        _damagable = damagable;
        damagable->onDeath.Add(this, &HelpMessageRenderer::OnOwnerDeath);
    }
}

void HelpMessageRenderer::OnDestroy() {
    if (DamagableCharacter* damagable = _damagable.Get())
        damagable->onDeath.Remove(this, &HelpMessageRenderer::OnOwnerDeath);
}

void HelpMessageRenderer::OnOwnerDeath(const DamageResult& result) {
    (void)result;
    // Deactivating is enough; the subscription stays until OnDestroy.
    gameObject().SetActive(false);
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::HelpMessageRenderer, "HelpMessageRenderer") {
    type.Base<Game::Characters::CharacterUIRenderer>();
}
