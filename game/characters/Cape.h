// A skin's cloth decoration. Its cloth leaves the character's hierarchy when worn (so the body's
// joints do not drag the simulated particles about) and keeps riding on the decoration through
// its anchor, pressed away from the wearer's cloth colliders.
#pragma once

#include "engine/cloth/Cloth.h"
#include "game/characters/ClothController.h"

namespace Game::Characters {

class Cape : public ClothModule {
public:
    engine::cloth::Cloth* MeshCloth() const { return _meshCloth.Get(); }
    void Init(ClothController& controller) override;
    void OnUnequip() override;
    void RemoveCollider(engine::cloth::ClothCollider& collider) override;

protected:
    void Awake() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::cloth::Cloth> _meshCloth;
};

} // namespace Game::Characters
