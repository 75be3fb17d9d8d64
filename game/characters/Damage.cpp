/*
 * Builds the fixed damages, works out knockback, and traces a result back from its victim to the
 * character and entity behind it.
 */
#include "game/characters/Damage.h"

#include "game/characters/Character.h"
#include "game/characters/DamagableCharacter.h"
#include "game/characters/IDamagable.h"

#include <limits>

namespace Game::Characters {

namespace {
Damage WithValue(float value) {
    Damage d;
    d.value = value;
    return d;
}
} // namespace

const Damage Damage::Zero = WithValue(0);
const Damage Damage::Max = WithValue(std::numeric_limits<float>::max());
// The negated maximum, because numeric_limits<float>::min() is the smallest positive normal value.
const Damage Damage::Min = WithValue(-std::numeric_limits<float>::max());
// Copies Zero, so it has to stay below it: globals in one source file are initialised in order.
const DamageResult DamageResult::Fail = DamageResult(Damage::Zero, false, nullptr);

engine::Vector3 Damage::GetKnockbackForce(const engine::Vector3& hitPoint) const {
    // Distance does not weaken the push: from (0, 0, 0) to (2, 0, 0) with knockback 5 it is (5, 0,
    // 0).
    return (hitPoint - point).Normalized() * knockback;
}

// A damagable that is not also an engine::Object leaves _object empty, so Get() returns null for
// it.
DamagableRef::DamagableRef(IDamagable* damagable)
    : _object(dynamic_cast<engine::Object*>(damagable)), _damagable(damagable) {}

bool DamageResult::TryGetCharacter(Character*& out) const {
    out = nullptr;
    auto* character = dynamic_cast<DamagableCharacter*>(victum.Get());
    if (character) out = character->owner.Get();
    return out != nullptr;
}

bool DamageResult::TryGetEntity(EntityBase*& out) const {
    out = nullptr;
    Character* character = nullptr;
    if (TryGetCharacter(character)) out = character->Entity();
    return out != nullptr;
}

bool DamageResult::TriggerSplashParticle() const {
    IDamagable* victim = victum.Get();
    return victim && victim->TriggerSplashParticle();
}

} // namespace Game::Characters
