// Every person in a level: the hero, each enemy, each hostage. Sits on the root of the
// character's tree, finds the modules below it when it starts, initialises them in two passes,
// keeps them by their exact class, and then announces itself to the level.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"
#include "game/characters/ICharacterModule.h"

#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace Game::Characters {

class ActiveRagdoll;
class AnimationModule;
class DamagableCharacter;
class EntityBase;

// The modules nearly every other module needs, filled after the first pass (empty where the
// character has none).
struct BaseModules {
    engine::Ref<ActiveRagdoll> ragdoll;
    engine::Ref<DamagableCharacter> damagableCharacter;
    engine::Ref<AnimationModule> animations;
};

// A module asked for by a class the character has not registered.
class ModuleNotFoundError : public std::out_of_range {
public:
    explicit ModuleNotFoundError(const std::string& key)
        : std::out_of_range("The given key '" + key + "' was not present in the dictionary.") {}
};

// A second module of the same class on one character, or a team listed twice by a dealer.
class DuplicateKeyError : public std::invalid_argument {
public:
    explicit DuplicateKeyError(const std::string& key)
        : std::invalid_argument("An item with the same key has already been added. Key: " + key) {}
};

class Character : public engine::Behaviour {
public:
    // Raised once per character, at the end of its start-up.
    static inline engine::Event<Character&> onSpawn;

    EntityBase* Entity() const;
    engine::Renderer* Renderer() const { return _renderer.Get(); }
    const BaseModules& baseModules() const { return _baseModules; }
    bool Initialised() const { return _initialised; }

    // The module registered under exactly T (never a base class or an interface).
    template <typename T> T& GetModule() const {
        T* module = nullptr;
        if (!TryGetModule(module)) throw ModuleNotFoundError(ModuleName(typeid(T)));
        return *module;
    }
    template <typename T> bool HasModule() const {
        T* module = nullptr;
        return TryGetModule(module);
    }
    template <typename T> bool TryGetModule(T*& out) const {
        out = nullptr;
        auto it = _modules.find(std::type_index(typeid(T)));
        if (it == _modules.end() || !it->second.component) return false;
        out = dynamic_cast<T*>(it->second.component.Get());
        return out != nullptr;
    }
    // For modules filling a field once.
    template <typename T> bool CacheModule(T*& out) const { return TryGetModule(out); }
    template <typename T> bool CacheModule(engine::Ref<T>& out) const {
        T* module = nullptr;
        bool found = TryGetModule(module);
        out = module;
        return found;
    }

protected:
    void Start() override;

private:
    QUORVEL_REFLECTED
    struct Entry {
        engine::Ref<engine::Component> component;
        ICharacterModule* module = nullptr;
    };
    static std::string ModuleName(const std::type_index& type);

    engine::Ref<EntityBase> _entityInstance;
    engine::Ref<engine::Renderer> _renderer;
    std::unordered_map<std::type_index, Entry> _modules;
    std::vector<std::type_index> _registrationOrder;
    BaseModules _baseModules;
    bool _initialised = false;
};

} // namespace Game::Characters
