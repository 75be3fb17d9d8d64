// Knows, for the level being played, which characters exist (player, enemies, hostages) and
// whether the level is cleared: when the last enemy dies with the player alive. Lives in a start
// scene and re-arms itself around every level load; level-wide features plug in as modules.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Haptics.h"

#include <string>
#include <vector>

namespace quorvel::Runtime {
template <typename... T> class EventObject;
}

namespace Game::Characters {
class Character;
class EntityBase;
class Player;
class Enemy;
class Hostage;
struct DamageResult;
} // namespace Game::Characters

namespace Game::Scripts::Runtime::Level {

class GameStateObserverModule;

class GameStateObserver : public engine::Behaviour {
public:
    // From the moment the level is cleared until the next level load (the launcher stops input).
    static inline bool levelCleared = false;

    engine::Event<const Characters::DamageResult&> onCharacterDeath;
    engine::Event<> onPlayerDeath;
    engine::Event<> beforeLevelCleared;
    engine::Event<> beforeLevelRestart;

    const std::vector<engine::Ref<Characters::Character>>& AllCharacters() const { return _allCharacters; }
    const std::vector<engine::Ref<Characters::Enemy>>& Enemies() const { return _enemies; }
    const std::vector<engine::Ref<Characters::Hostage>>& Hostages() const { return _hostages; }
    Characters::Player* PlayerEntity() const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    void ResetState();
    void SetupModules();
    void RegisterCharacter(Characters::Character& character);
    void OnLevelStart();
    void OnCharacterDeath(const Characters::DamageResult& result);
    void ValidateLevelCleared();
    void ValidateLevelClearedAfterPlayerRevive();
    void BeforeLevelReload();

    // For code and tests that build the observer without content.
    void SetModules(std::vector<engine::Ref<GameStateObserverModule>> modules) {
        _modules = std::move(modules);
    }
    void SetEvents(quorvel::Runtime::EventObject<>* onLevelCleared,
                   quorvel::Runtime::EventObject<>* levelStarted,
                   quorvel::Runtime::EventObject<>* playerRevived);
    void SetWinHaptic(engine::HapticPattern pattern) { _onLevelWinHaptic = pattern; }

    static constexpr float REVIVE_RECHECK_DELAY = 0.5f;

private:
    QUORVEL_REFLECTED
    void LateSetupModules();
    bool PlayerDead() const;
    // Stops hearing the listed characters' deaths and empties the list.
    void ForgetCharacters();

    engine::Ref<quorvel::Runtime::EventObject<>> _onLevelCleared;
    engine::HapticPattern _onLevelWinHaptic = engine::HapticPattern::Success;
    engine::Ref<quorvel::Runtime::EventObject<>> _levelStarted;
    engine::Ref<quorvel::Runtime::EventObject<>> _playerRevived;
    std::vector<engine::Ref<GameStateObserverModule>> _modules;
    engine::Ref<Characters::Player> _player;
    std::vector<engine::Ref<Characters::Character>> _allCharacters;
    std::vector<engine::Ref<Characters::Enemy>> _enemies;
    std::vector<engine::Ref<Characters::Hostage>> _hostages;
    // A level without a player is reported once per level, never cleared.
    bool _missingPlayerReported = false;
    bool _modulesInitialised = false;
};

} // namespace Game::Scripts::Runtime::Level
