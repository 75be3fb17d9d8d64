// Hands the character's cloth colliders (its back and hips) to the cloth pieces it wears, so a
// cape drapes over the body instead of through it. A skin's cloth decorations register here when
// the skin is put on.
#pragma once

#include "engine/cloth/ClothCollider.h"
#include "engine/core/Behaviour.h"
#include "game/characters/CharacterModuleBase.h"

#include <span>
#include <vector>

namespace Game::Characters {

class ClothController;

// A decoration that wears cloth (a cape): told of the controller when its skin goes on.
class ClothModule : public engine::Behaviour {
public:
    virtual void Init(ClothController& controller) = 0;
};

class ClothController : public CharacterModuleBase {
public:
    std::span<const engine::Ref<engine::cloth::ClothCollider>> ClothColliders() const {
        return _clothColliders;
    }
    // Every cloth decoration among `decorations` gets this controller.
    void RegisterModule(std::span<engine::Component* const> decorations);

protected:
    void Awake() override;
    void Init() override {}

private:
    QUORVEL_REFLECTED
    // Left empty in content, it holds the cloth colliders below the character.
    std::vector<engine::Ref<engine::cloth::ClothCollider>> _clothColliders;
};

} // namespace Game::Characters
