/*
 * Makes the hazard the owner of the damage dealer on its own object, if there is one, and answers
 * incoming damage with a failed result.
 */
#include "game/level/Hazard.h"

#include "engine/core/GameObject.h"
#include "game/characters/Damage.h"
#include "game/characters/DamageDealer.h"

namespace Game::Scripts::Runtime::Level {

void Hazard::Start() {
    if (auto* dealer = gameObject().GetComponent<Characters::DamageDealer>()) dealer->owner = this;
}

bool Hazard::TakeDamage(const Characters::Damage&, Characters::DamageResult& result) {
    result = Characters::DamageResult::Fail;
    return false;
}

} // namespace Game::Scripts::Runtime::Level
