// Plays the character's animated twin: "Idle" once the character is set up, "Combat" when the
// level starts. The physical body follows whatever plays here.
#pragma once

#include "game/characters/CharacterModuleBase.h"

#include <string>
#include <string_view>

namespace Game::Characters {

class AnimationModule : public CharacterModuleBase {
public:
    void PlayAnimation(std::string_view stateName);
    void LateInit() override;

protected:
    void Init() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    std::string _idleAnim = "Idle";
    bool _playCombatAnimOnLevelStart = true;
    std::string _combatAnim = "Combat";
    uint64_t _levelStartToken = 0;
    engine::Ref<EntityBase> _entity;
};

} // namespace Game::Characters
