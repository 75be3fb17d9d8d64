/*
 * Runs a hostage's rescue. The detection trigger leads to OnDetection, which starts a one-time
 * delay for the first player to touch it; Save then changes the hostage's look, unless OnDeath
 * stops the timer first.
 */
#include "game/characters/Hostage.h"

#include "foundation/interactions/Hitbox.h"
#include "game/characters/AnimationModule.h"
#include "game/characters/DamagableCharacter.h"
#include "game/characters/HelpMessageRenderer.h"
#include "game/characters/Player.h"

namespace Game::Characters {

void Hostage::InitEntity() {
    if (auto* trigger = _playerDetectionTrigger.Get())
        trigger->onTriggerEnter.Add(this, &Hostage::OnDetection);
    _saveTimer = quorvel::Runtime::TimedEvent(this, _saveDelay, [this] { Save(); });
}

void Hostage::OnDestroy() {
    // The base removes the death subscription, so an override that left this call out would keep
    // it alive.
    EntityBase::OnDestroy();
    if (auto* trigger = _playerDetectionTrigger.Get())
        trigger->onTriggerEnter.Remove(this, &Hostage::OnDetection);
}

void Hostage::OnDetection(engine::Collider& other) {
    if (_interactedWithPlayer) return;
    DamagableCharacter* damagable = nullptr;
    if (!quorvel::Runtime::Interactions::Hitbox::TryGetOwner(other.gameObject(), damagable)) return;
    Character* character = damagable->owner.Get();
    // Other characters also enter the trigger; only one whose entity is a Player counts. The flag
    // is set after this test, so they don't use up the single rescue.
    if (!character || !dynamic_cast<Player*>(character->Entity())) return;
    _interactedWithPlayer = true;
    _saveTimer.Start();
}

void Hostage::Save() {
    for (const auto& decoration : _hostageDecore)
        if (engine::GameObject* go = decoration.Get()) go->SetActive(false);
    if (AnimationModule* animation = animations()) animation->PlayAnimation(_saveAnimation);
    HelpMessageRenderer* help = nullptr;
    // The hint's own handler covers only death, so a rescue has to hide it here.
    if (owner->TryGetModule(help)) help->gameObject().SetActive(false);
}

void Hostage::OnDeath(const DamageResult& cause) {
    (void)cause;
    // Calls off a pending Save. InteractedWithPlayer() stays true, so it doesn't by itself mean
    // that the hostage was saved.
    _saveTimer.Stop();
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::Hostage, "Hostage") {
    using Game::Characters::Hostage;
    type.Base<Game::Characters::EntityBase>()
        .Field<&Hostage::_saveAnimation>("_saveAnimation")
        .Field<&Hostage::_saveDelay>("_saveDelay")
        .Field<&Hostage::_playerDetectionTrigger>("_playerDetectionTrigger")
        .Field<&Hostage::_hostageDecore>("_hostageDecore")
        .Field<&Hostage::_saveTimer>("_saveTimer")
        .Field<&Hostage::_interactedWithPlayer>("_interactedWithPlayer");
}
