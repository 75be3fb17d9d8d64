#include "game/characters/ClothController.h"

#include "engine/core/GameObject.h"

namespace Game::Characters {

void ClothController::Awake() {
    if (!_clothColliders.empty()) return;
    for (auto* collider : gameObject().GetComponentsInChildren<engine::cloth::ClothCollider>(true))
        _clothColliders.emplace_back(collider);
}

void ClothController::RegisterModule(std::span<engine::Component* const> decorations) {
    for (engine::Component* decoration : decorations)
        if (auto* cloth = dynamic_cast<ClothModule*>(decoration)) cloth->Init(*this);
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::ClothModule, "ClothModule") {
    type.Base<engine::Behaviour>();
}

QUORVEL_TYPE_NAMED(Game::Characters::ClothController, "ClothController") {
    using Game::Characters::ClothController;
    type.Base<Game::Characters::CharacterModuleBase>().Field<&ClothController::_clothColliders>(
        "_clothColliders");
}
