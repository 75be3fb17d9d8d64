// Tears off the body part nearest to a hit and throws it away from the hips. A head torn from a
// character the hit would have left alive kills it there and then: a head shot.
#pragma once

#include "engine/animation/HumanBodyBones.h"
#include "foundation/extensions/Optional.h"
#include "game/characters/CharacterModuleBase.h"
#include "game/characters/Damage.h"

#include <vector>

namespace quorvel::Runtime::UI {
class PopupEvent;
}

namespace Game::Characters {

class BodyPart;

class BodypartDetacher : public CharacterModuleBase {
public:
    void LateInit() override;
    // The damage post-processor: the result, with the torn part and a head shot where it was one.
    DamageResult TryToDetachBodypart(const DamageResult& result);

protected:
    void Init() override {}
    void OnAfterDeserialize() override;

private:
    QUORVEL_REFLECTED
    bool _enabled = true;
    // The trunk stays: a body without hips or chest would have nothing left to tear from.
    std::vector<engine::HumanBodyBones> _disallowedBodyparts{
        engine::HumanBodyBones::Chest, engine::HumanBodyBones::Hips, engine::HumanBodyBones::Spine,
        engine::HumanBodyBones::UpperChest};
    float _partDetachForce = 500;
    float _partDetachUpMod = 0.5f;
    bool _useHeadshot = false;
    quorvel::Extensions::Optional<engine::Ref<quorvel::Runtime::UI::PopupEvent>> _headshotPopup;
    std::vector<BodyPart*> _parts; // reused by every hit
};

} // namespace Game::Characters
