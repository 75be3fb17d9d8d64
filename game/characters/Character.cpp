/*
 * Start collects the modules below the character and sets them up in two passes, so that LateInit
 * can rely on each module having been through Init and being registered by class. A duplicate
 * class stops the start with an exception, and onSpawn is raised only after both passes.
 */
#include "game/characters/Character.h"

#include "engine/core/GameObject.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/AnimationModule.h"
#include "game/characters/DamagableCharacter.h"
#include "game/characters/EntityBase.h"

namespace Game::Characters {

EntityBase* Character::Entity() const {
    return _entityInstance.Get();
}

std::string Character::ModuleName(const std::type_index& type) {
    if (const engine::TypeInfo* info = engine::TypeRegistry::Find(type)) return info->Name();
    return type.name();
}

void Character::Start() {
    if (_initialised) return;
    // Set before the modules run, so Initialised() is already true inside their Init.
    _initialised = true;
    std::vector<ICharacterModule*> found = gameObject().GetComponentsInChildren<ICharacterModule>();
    _modules.reserve(found.size());
    _registrationOrder.reserve(found.size());
    for (ICharacterModule* module : found) {
        auto* component = dynamic_cast<engine::Component*>(module);
        module->Init(*this);
        // typeid of the dereferenced pointer gives the object's actual class, not Component.
        std::type_index key(typeid(*component));
        if (_modules.contains(key)) throw DuplicateKeyError(ModuleName(key));
        _modules.emplace(key, Entry{engine::Ref<engine::Component>(component), module});
        // Kept apart because an unordered_map gives no fixed order to run LateInit in.
        _registrationOrder.push_back(key);
    }
    CacheModule(_baseModules.ragdoll);
    CacheModule(_baseModules.damagableCharacter);
    CacheModule(_baseModules.animations);
    for (const std::type_index& key : _registrationOrder) {
        const Entry& entry = _modules.at(key);
        if (entry.component) entry.module->LateInit();
    }
    onSpawn.Invoke(*this);
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::Character, "Character") {
    using Game::Characters::Character;
    type.Base<engine::Behaviour>()
        .Field<&Character::_entityInstance>("_entityInstance")
        .Field<&Character::_renderer>("_renderer");
}
