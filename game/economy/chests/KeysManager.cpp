#include "game/economy/chests/KeysManager.h"

#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "foundation/extensions/CollectionExt.h"
#include "game/level/GameStateObserver.h"
#include "game/level/Pickupable.h"

#include <algorithm>

namespace Game::Scripts::Runtime::Pickups::Keys {

engine::Event<KeySpawnpoint&>& KeySpawnpoint::onSpawn() {
    static engine::EngineLocal<engine::Event<KeySpawnpoint&>> event;
    return event.Get();
}

void KeySpawnpoint::Start() {
    onSpawn().Invoke(*this);
}

void KeySpawnpoint::Spawn() {
    if (Level::Pickupable* key = _keyPrefab.Get())
        engine::GameObject::Instantiate(key->gameObject(), &transform());
}

void KeysManager::Init() {
    engine::Ref<KeysManager> self(this);
    _spawnToken = KeySpawnpoint::onSpawn().Add([self](KeySpawnpoint& point) {
        if (KeysManager* m = self.Get()) m->RegisterSpawnpoint(point);
    });
    // Keys stay where they lie when the level is cleared.
    if (auto* owner = observer.Get()) _clearedToken = owner->beforeLevelCleared.Add([] {});
}

void KeysManager::Destroy() {
    KeySpawnpoint::onSpawn().Remove(_spawnToken);
    if (auto* owner = observer.Get()) owner->beforeLevelCleared.Remove(_clearedToken);
}

void KeysManager::RegisterSpawnpoint(KeySpawnpoint& point) {
    _currentSpawnPoints.emplace_back(&point);
}

void KeysManager::Setup() {
    _currentSpawnPoints.clear();
}

void KeysManager::LateSetup() {
    // The game's shared draws (seeded for a recorded or bot run, so keys lie where they did),
    // unless a test fixed its own.
    engine::Random& random = _random ? *_random : quorvel::Extensions::CollectionExt::Generator();
    // r in 0..99 spawns below the chance: 0 % never spawns, 100 % always does.
    const int chance = std::clamp(_spawnChance, 0, 100);
    for (size_t i = 0; i < _currentSpawnPoints.size(); ++i) {
        const int r = random.Next(0, 100);
        if (r < chance)
            if (KeySpawnpoint* point = _currentSpawnPoints[i].Get()) point->Spawn();
    }
}

} // namespace Game::Scripts::Runtime::Pickups::Keys

namespace K = Game::Scripts::Runtime::Pickups::Keys;

QUORVEL_TYPE_NAMED(K::KeySpawnpoint, "KeySpawnpoint") {
    type.Base<engine::Behaviour>().Field<&K::KeySpawnpoint::_keyPrefab>("_keyPrefab");
}
QUORVEL_TYPE_NAMED(K::KeysManager, "KeysManager") {
    type.Base<Game::Scripts::Runtime::Level::GameStateObserverModule>().Field<&K::KeysManager::_spawnChance>(
        "_spawnChance");
}
