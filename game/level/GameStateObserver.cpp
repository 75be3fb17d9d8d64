/*
 * Tracks the characters of the current level and decides when it is cleared. Spawns fill the
 * lists, enemy deaths empty them, and an empty enemy list with a living player raises the cleared
 * events. Around a load, ResetState drops the old level and runs the modules' EarlySetup, then
 * SetupModules runs Setup and, a frame later, LateSetup. Spawn, reload, start and revive events
 * are heard while the object is enabled, but the level load events from Start until OnDestroy.
 */
#include "game/level/GameStateObserver.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "foundation/assets/MissingReferenceError.h"
#include "foundation/events/EventObject.h"
#include "foundation/extensions/RoutineExt.h"
#include "game/characters/Character.h"
#include "game/characters/DamagableCharacter.h"
#include "game/characters/Enemy.h"
#include "game/characters/Hostage.h"
#include "game/characters/Player.h"
#include "game/level/GameStateObserverModule.h"
#include "scenes/WorldGraphManager.h"

#include <algorithm>

namespace Game::Scripts::Runtime::Level {

using Characters::Character;
using Characters::DamageResult;
using quorvel::Runtime::SceneManagement::WorldGraphManager;

namespace {
// Removes the first match and tells whether there was one, which OnCharacterDeath uses to
// recognise enemies of this level. The item must not be null, or it would match an entry that is
// itself null.
template <typename T> bool Erase(std::vector<engine::Ref<T>>& list, const T* item) {
    auto at =
        std::find_if(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.Get() == item; });
    if (at == list.end()) return false;
    list.erase(at);
    return true;
}

// The level being played: the level loader's, else the active scene (a level opened on its own).
std::string LevelSceneName() {
    const auto loaded = WorldGraphManager::LoadedScene();
    const engine::Scene scene = loaded ? *loaded : engine::SceneManager::GetActiveScene();
    return scene.Path().empty() ? scene.Name() : scene.Path();
}
} // namespace

// Call this before the observer is enabled: OnEnable binds to the events set at that moment, and
// OnDisable unbinds from those set when it runs.
void GameStateObserver::SetEvents(quorvel::Runtime::EventObject<>* onLevelCleared,
                                  quorvel::Runtime::EventObject<>* levelStarted,
                                  quorvel::Runtime::EventObject<>* playerRevived) {
    _onLevelCleared = onLevelCleared;
    _levelStarted = levelStarted;
    _playerRevived = playerRevived;
}

Characters::Player* GameStateObserver::PlayerEntity() const {
    return _player.Get();
}

void GameStateObserver::OnEnable() {
    Character::onSpawn.Add(this, &GameStateObserver::RegisterCharacter);
    WorldGraphManager::beforeLevelReload.Add(this, &GameStateObserver::BeforeLevelReload);
    // The flag is static and so outlives any one observer; a new one must not start with the
    // previous one's cleared level.
    levelCleared = false;
    if (_levelStarted) _levelStarted->BindEvent(this, &GameStateObserver::OnLevelStart);
    if (_playerRevived)
        _playerRevived->BindEvent(this, &GameStateObserver::ValidateLevelClearedAfterPlayerRevive);
}

void GameStateObserver::OnDisable() {
    Character::onSpawn.Remove(this, &GameStateObserver::RegisterCharacter);
    WorldGraphManager::beforeLevelReload.Remove(this, &GameStateObserver::BeforeLevelReload);
    if (_levelStarted) _levelStarted->UnbindEvent(this, &GameStateObserver::OnLevelStart);
    if (_playerRevived)
        _playerRevived->UnbindEvent(this, &GameStateObserver::ValidateLevelClearedAfterPlayerRevive);
}

void GameStateObserver::Start() {
    for (auto& module : _modules)
        if (module) module->Init(*this);
    // Remembers that Init ran, because the object can be destroyed before Start and the modules'
    // Destroy should only follow their Init.
    _modulesInitialised = true;
    WorldGraphManager::beforeLevelLoad.Add(this, &GameStateObserver::ResetState);
    WorldGraphManager::afterLevelLoad.Add(this, &GameStateObserver::SetupModules);
}

void GameStateObserver::OnDestroy() {
    WorldGraphManager::beforeLevelLoad.Remove(this, &GameStateObserver::ResetState);
    WorldGraphManager::afterLevelLoad.Remove(this, &GameStateObserver::SetupModules);
    // Characters that outlive the observer must not call back into it.
    ForgetCharacters();
    if (!_modulesInitialised) return;
    for (auto& module : _modules)
        if (module) module->Destroy();
}

// Entries whose character or damagable part is gone are skipped, as there is nothing left to
// unsubscribe from.
void GameStateObserver::ForgetCharacters() {
    for (auto& character : _allCharacters)
        if (character && character->baseModules().damagableCharacter)
            character->baseModules().damagableCharacter->onDeath.Remove(this,
                                                                        &GameStateObserver::OnCharacterDeath);
    _allCharacters.clear();
}

// Runs before a level load. The character lists and the player are cleared before EarlySetup, so
// modules choose their state for the coming level without seeing the old one's characters.
// Clearing _player also lets the next player to spawn become the level's player.
void GameStateObserver::ResetState() {
    levelCleared = false;
    ForgetCharacters();
    _enemies.clear();
    _hostages.clear();
    _player = nullptr;
    _missingPlayerReported = false;
    for (auto& module : _modules)
        if (module) module->EarlySetup();
}

void GameStateObserver::SetupModules() {
    for (auto& module : _modules)
        if (module) module->Setup();
    // LateSetup waits a frame so that it follows every module's Setup. DeathObserver relies on
    // that order: it zeroes its counts in Setup and reads the hostage list in LateSetup.
    quorvel::Extensions::RoutineExt::WaitForFrame(*this, [this] { LateSetupModules(); });
}

void GameStateObserver::LateSetupModules() {
    for (auto& module : _modules)
        if (module) module->LateSetup();
}

void GameStateObserver::RegisterCharacter(Character& character) {
    _allCharacters.emplace_back(&character);
    if (Characters::DamagableCharacter* damagable = character.baseModules().damagableCharacter.Get())
        damagable->onDeath.Add(this, &GameStateObserver::OnCharacterDeath);
    // The entity may be null; the casts then give null, and the character is listed only in
    // _allCharacters.
    Characters::EntityBase* entity = character.Entity();
    // The first player to spawn is the level's; later ones are only listed.
    if (!_player)
        if (auto* player = dynamic_cast<Characters::Player*>(entity)) _player = player;
    if (auto* enemy = dynamic_cast<Characters::Enemy*>(entity))
        _enemies.emplace_back(enemy);
    else if (auto* hostage = dynamic_cast<Characters::Hostage*>(entity))
        _hostages.emplace_back(hostage);
}

void GameStateObserver::OnLevelStart() {
    // By index: a character's start may spawn or remove others.
    for (size_t i = 0; i < _allCharacters.size(); ++i) {
        Character* character = _allCharacters[i].Get();
        if (!character)
            engine::Log::Error("Character for some reason is null!", this);
        else if (!character->Entity())
            engine::Log::Error("Character is missing entity for some reason!", this);
        else
            character->Entity()->OnLevelStarted();
    }
}

// False also when there is no player or it has no damagable part, so ValidateLevelCleared checks
// for a missing player separately.
bool GameStateObserver::PlayerDead() const {
    Characters::Player* player = _player.Get();
    Characters::DamagableCharacter* damagable = player ? player->damagableCharacter() : nullptr;
    return damagable && damagable->Dead();
}

void GameStateObserver::OnCharacterDeath(const DamageResult& result) {
    // Listeners hear the death before the clear check below. DeathObserver must count the last
    // kill before beforeLevelCleared forms the report, or its coins would be left out.
    onCharacterDeath.Invoke(result);
    Character* character = nullptr;
    if (!result.TryGetCharacter(character) || !character) return;
    auto* enemy = dynamic_cast<Characters::Enemy*>(character->Entity());
    if (!enemy) return;
    // Only this level's enemies count: one of the level being replaced may still die while its
    // scene goes, and must not clear the next level.
    if (!Erase(_enemies, enemy)) return;
    // A dead enemy leaves this list too, so it gets no OnLevelCleared call when its own death
    // clears the level.
    Erase(_allCharacters, character);
    ValidateLevelCleared();
    // The player died before or together with this enemy.
    if (PlayerDead()) onPlayerDeath.Invoke();
}

// Clears the level once, when no enemies remain and the player lives. With two enemies, the first
// death leaves one and returns here; the second leaves none and goes on. If the player is dead at
// that point nothing is raised, and the check after a revive picks it up.
void GameStateObserver::ValidateLevelCleared() {
    if (levelCleared || !_enemies.empty()) return;
    if (!_player) {
        if (!_missingPlayerReported)
            engine::Log::Error("The level " + LevelSceneName() + " has no player, so it can never be cleared",
                               this);
        _missingPlayerReported = true;
        return;
    }
    if (PlayerDead()) return;
    // Comes before the cleared event so that the kill report and its coins are ready for whatever
    // that event opens.
    beforeLevelCleared.Invoke();
    // Set before the remaining calls, so a listener that triggers this check again returns at the
    // first line instead of clearing the level twice.
    levelCleared = true;
    if (!_onLevelCleared)
        throw quorvel::Runtime::MissingReferenceError("The game state observer " + gameObject().Name() +
                                                      " has no level-cleared event");
    _onLevelCleared->Invoke();
    engine::Haptics::Play(_onLevelWinHaptic);
    // Walks by index because OnLevelCleared may change the list, which would invalidate iterators.
    for (size_t i = 0; i < _allCharacters.size(); ++i)
        if (Character* character = _allCharacters[i].Get())
            if (Characters::EntityBase* entity = character->Entity()) entity->OnLevelCleared();
}

// Needed when the last enemy died while the player was dead: no further enemy death would come to
// run the check. It runs REVIVE_RECHECK_DELAY (0.5) seconds after the event and still requires the
// player to be alive by then.
void GameStateObserver::ValidateLevelClearedAfterPlayerRevive() {
    quorvel::Extensions::RoutineExt::WaitForSeconds(*this, REVIVE_RECHECK_DELAY,
                                                    [this] { ValidateLevelCleared(); });
}

// Passes the static reload event on to this observer's own listeners, which then need not know
// WorldGraphManager.
void GameStateObserver::BeforeLevelReload() {
    beforeLevelRestart.Invoke();
}

} // namespace Game::Scripts::Runtime::Level

namespace L = Game::Scripts::Runtime::Level;

// Registers the configured fields by name and leaves out runtime state such as _player and the
// character lists. The names are plain strings, so renaming a member does not change the name it
// is registered under. ValidateLevelCleared is registered too and can be reached by name, so it
// has to tolerate calls at any time, which its opening checks provide.
QUORVEL_TYPE_NAMED(L::GameStateObserver, "GameStateObserver") {
    type.Base<engine::Behaviour>()
        .Field<&L::GameStateObserver::_onLevelCleared>("_onLevelCleared")
        .Field<&L::GameStateObserver::_onLevelWinHaptic>("_onLevelWinHaptic")
        .Field<&L::GameStateObserver::_levelStarted>("_levelStarted")
        .Field<&L::GameStateObserver::_playerRevived>("_playerRevived")
        .Field<&L::GameStateObserver::_modules>("_modules")
        .Method<&L::GameStateObserver::ValidateLevelCleared>("ValidateLevelCleared");
}
