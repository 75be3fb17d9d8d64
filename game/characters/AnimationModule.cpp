/*
 * Passes state names to the ragdoll's animator: the idle one from LateInit, the combat one when
 * the entity's level start event fires, and others from callers of PlayAnimation.
 */
#include "game/characters/AnimationModule.h"

#include "game/characters/ActiveRagdoll.h"
#include "game/characters/EntityBase.h"

namespace Game::Characters {

void AnimationModule::Init() {
    EntityBase* entity = owner->Entity();
    if (!entity) return;
    _entity = entity;
    // The callback captures this, so the token is kept for OnDestroy to unsubscribe before the
    // module is gone.
    _levelStartToken = entity->onLevelStart.Add([this] {
        if (_playCombatAnimOnLevelStart) PlayAnimation(_combatAnim);
    });
}

void AnimationModule::OnDestroy() {
    if (EntityBase* entity = _entity.Get()) entity->onLevelStart.Remove(_levelStartToken);
}

// Waits for the second pass, as Character looks up the ragdoll after the modules' Init calls.
void AnimationModule::LateInit() {
    PlayAnimation(_idleAnim);
}

void AnimationModule::PlayAnimation(std::string_view stateName) {
    ActiveRagdoll* body = ragdoll();
    if (engine::Animator* animator = body ? body->Animator() : nullptr) animator->Play(stateName);
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::AnimationModule, "AnimationModule") {
    using Game::Characters::AnimationModule;
    type.Base<Game::Characters::CharacterModuleBase>()
        .Field<&AnimationModule::_idleAnim>("_idleAnim")
        .Field<&AnimationModule::_playCombatAnimOnLevelStart>("_playCombatAnimOnLevelStart")
        .Field<&AnimationModule::_combatAnim>("_combatAnim");
}
