/*
 * Turns the hero's entity callbacks into events, module calls and feedback. A death cancels the
 * picked-up keys and raises one of two events; a revive, asked for through the trigger bound while
 * enabled, undoes the death and restores the keys. The revive count joins the two: Revive raises
 * it and OnDeath compares it with the limit.
 */
#include "game/characters/Player.h"

#include "game/characters/ActiveRagdoll.h"
#include "game/characters/AnimationModule.h"
#include "game/characters/DamagableCharacter.h"
#include "game/characters/PickuperModule.h"

namespace Game::Characters {

void Player::OnEnable() {
    if (auto* trigger = _reviveTrigger.Get()) trigger->BindEvent(this, &Player::Revive);
}

void Player::OnDisable() {
    if (auto* trigger = _reviveTrigger.Get()) trigger->UnbindEvent(this, &Player::Revive);
}

void Player::InitEntity() {
    owner->CacheModule(_pickuper);
}

void Player::OnDeath(const DamageResult& cause) {
    (void)cause;
    if (PickuperModule* pickuper = _pickuper.Get()) pickuper->CancelOutPickupedKeys();
    // With the default limit of 1, the first death finds 0 < 1 and raises _onDeath; after one
    // revive the next finds 1 < 1 false and fails the level.
    if (_revivesCount < _maxRevivesCount)
        quorvel::Runtime::EventObject<>::TryInvoke(_onDeath);
    else
        quorvel::Runtime::EventObject<>::TryInvoke(_onLevelFail);
}

void Player::OnLevelCleared() {
    if (DamagableCharacter* damagable = damagableCharacter()) damagable->BecameInvincible();
    if (ActiveRagdoll* body = ragdoll()) body->SetUseBalance(true);
    if (AnimationModule* animation = animations()) animation->PlayAnimation(_winAnimation);
    PlayAudio(_winAudio);
}

void Player::Revive() {
    DamagableCharacter* damagable = damagableCharacter();
    // Returning before the count goes up keeps a repeated trigger from using up a revive.
    if (!damagable || !damagable->Dead()) return;
    damagable->Revive();
    _revivesCount += 1;
    if (PickuperModule* pickuper = _pickuper.Get()) pickuper->RestorePickupedKeys();
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::Player, "Player") {
    using Game::Characters::Player;
    type.Base<Game::Characters::EntityBase>()
        .Field<&Player::_onDeath>("_onDeath")
        .Field<&Player::_onLevelFail>("_onLevelFail")
        .Field<&Player::_reviveTrigger>("_reviveTrigger")
        .Field<&Player::_winAnimation>("_winAnimation")
        .Field<&Player::_winAudio>("_winAudio")
        .Field<&Player::_maxRevivesCount>("_maxRevivesCount")
        .Method<&Player::Revive>("Revive");
}
