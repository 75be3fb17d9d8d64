// Hands the character's cloth colliders (its back and hips) to the cloth pieces it wears, so a
// cape drapes over the body instead of through it. A skin's cloth decorations are hooked up after
// every skin change; a torn-off part takes its colliders away from them.
#pragma once

#include "engine/cloth/ClothCollider.h"
#include "game/characters/CharacterModuleBase.h"
#include "game/characters/CharacterSkinner.h"
#include "game/characters/SkinDecoration.h"

#include <span>
#include <vector>

namespace Game::Characters {

class ClothController;
struct DamageResult;

// A decoration that wears cloth (a cape): told of the controller when its skin goes on.
class ClothModule : public SkinDecoration {
public:
    virtual void Init(ClothController& controller) = 0;
    // The collider left the body (its part was torn off).
    virtual void RemoveCollider(engine::cloth::ClothCollider&) {}
};

class ClothController : public CharacterModuleBase {
public:
    std::span<const engine::Ref<engine::cloth::ClothCollider>> ClothColliders() const {
        return _clothColliders;
    }
    // Every cloth decoration among `decorations` gets this controller.
    void RegisterModule(std::span<engine::Component* const> decorations);
    void RegisterModule(const RuntimeSkinState& state);
    void LateInit() override;

protected:
    void Awake() override;
    void Init() override;

private:
    QUORVEL_REFLECTED
    void OnDamage(const DamageResult& result);

    engine::Ref<CharacterSkinner> _skinner;
    // Left empty in content, it holds the cloth colliders below the character.
    std::vector<engine::Ref<engine::cloth::ClothCollider>> _clothColliders;
    std::vector<engine::Ref<ClothModule>> _worn;
};

} // namespace Game::Characters
