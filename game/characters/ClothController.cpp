/*
 * Keeps the character's cloth colliders and the cloth pieces it now wears, and matches the two up.
 * Each afterSkinChange passes the new decorations through RegisterModule, which initialises the
 * cloth ones with this controller. When damage tears a part off, its colliders leave both the list
 * and the worn pieces.
 */
#include "game/characters/ClothController.h"

#include "engine/core/GameObject.h"
#include "game/characters/DamagableCharacter.h"

#include <algorithm>

namespace Game::Characters {

void ClothController::Awake() {
    if (!_clothColliders.empty()) return;
    for (auto* collider : gameObject().GetComponentsInChildren<engine::cloth::ClothCollider>(true))
        _clothColliders.emplace_back(collider);
}

void ClothController::Init() {
    // The skinner puts its first skin on in LateInit, so subscribing only there could miss it.
    if (CharacterSkinner* skinner = _skinner.Get())
        skinner->afterSkinChange.Add([this](const RuntimeSkinState& state) { RegisterModule(state); });
}

void ClothController::LateInit() {
    if (DamagableCharacter* damagable = damagableCharacter())
        damagable->onDamage.Add(this, &ClothController::OnDamage);
}

void ClothController::RegisterModule(std::span<engine::Component* const> decorations) {
    // Drops entries whose piece is already destroyed, as happens to those of an earlier skin,
    // before new ones are added.
    std::erase_if(_worn, [](const engine::Ref<ClothModule>& m) { return !m; });
    for (engine::Component* decoration : decorations)
        if (auto* cloth = dynamic_cast<ClothModule*>(decoration)) {
            cloth->Init(*this);
            _worn.emplace_back(cloth);
        }
}

void ClothController::RegisterModule(const RuntimeSkinState& state) {
    std::vector<engine::Component*> decorations;
    for (const auto& decoration : state.decorations)
        if (decoration) decorations.push_back(decoration.Get());
    RegisterModule(decorations);
}

void ClothController::OnDamage(const DamageResult& result) {
    // Empty when the hit tore nothing off. TakeDamage builds its result without a part, so a
    // post-processor has to fill it in.
    engine::Transform* torn = result.detachedBodypart.Get();
    if (!torn) return;
    // The predicate also does the detaching: for a torn arm, a collider on the arm or below it is
    // taken from each worn piece and erased, while one on the hips stays.
    std::erase_if(_clothColliders, [&](const engine::Ref<engine::cloth::ClothCollider>& ref) {
        engine::cloth::ClothCollider* collider = ref.Get();
        if (!collider) return true;
        engine::Transform& at = collider->transform();
        if (&at != torn && !at.IsChildOf(*torn)) return false;
        for (const auto& module : _worn)
            if (module) module->RemoveCollider(*collider);
        return true;
    });
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::ClothModule, "ClothModule") {
    type.Base<Game::Characters::SkinDecoration>();
}

QUORVEL_TYPE_NAMED(Game::Characters::ClothController, "ClothController") {
    using Game::Characters::ClothController;
    type.Base<Game::Characters::CharacterModuleBase>()
        .Field<&ClothController::_skinner>("_skinner")
        .Field<&ClothController::_clothColliders>("_clothColliders");
}
