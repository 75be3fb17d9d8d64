// The role of a character (hero, enemy, hostage): hears of its own death, of the level's start
// and of the level being cleared.
#pragma once

#include "engine/core/Event.h"
#include "game/characters/CharacterModuleBase.h"
#include "game/characters/Damage.h"

namespace Game::Characters {

class EntityBase : public CharacterModuleBase {
public:
    engine::Event<> onLevelStart;

    // Subscribes to the character's death, then sets the role up.
    void LateInit() override;

    virtual void InitEntity() = 0;
    // Raised before the damage module marks itself dead: Dead still reads false here.
    virtual void OnDeath(const DamageResult& cause) { (void)cause; }
    virtual void OnLevelCleared() {}
    virtual void OnLevelStarted() { onLevelStart.Invoke(); }

protected:
    void Init() override {}
    void OnDestroy() override;

private:
    engine::Ref<DamagableCharacter> _subscribedTo;
};

} // namespace Game::Characters
