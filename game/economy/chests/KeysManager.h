// Keys lying in levels: every key spawn point of the loaded level gets a key with the manager's
// chance, drawn once the level has set up.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Random.h"
#include "game/level/GameStateObserverModule.h"
#include "game/level/Pickupable.h"

#include <memory>
#include <vector>

namespace Game::Scripts::Runtime::Pickups::Keys {

class KeySpawnpoint : public engine::Behaviour {
public:
    // Raised by every spawn point as it starts (one list per engine run).
    static engine::Event<KeySpawnpoint&>& onSpawn();

    void Start() override;
    // Puts a key pickup under this point.
    void Spawn();
    void SetKeyPrefab(Level::Pickupable* key) { _keyPrefab = engine::Ref<Level::Pickupable>(key); }

private:
    QUORVEL_REFLECTED
    engine::Ref<Level::Pickupable> _keyPrefab;
};

class KeysManager : public Level::GameStateObserverModule {
public:
    void Init() override;
    void Destroy() override;
    void EarlySetup() override {}
    void Setup() override;
    void LateSetup() override;

    void RegisterSpawnpoint(KeySpawnpoint& point);
    size_t SpawnpointCount() const { return _currentSpawnPoints.size(); }
    void SetSpawnChance(int32_t percent) { _spawnChance = percent; }
    // For tests: a repeatable draw.
    void SetSeed(uint64_t seed) { _random = std::make_unique<engine::Random>(seed); }

private:
    QUORVEL_REFLECTED
    int32_t _spawnChance = 30;
    std::vector<engine::Ref<KeySpawnpoint>> _currentSpawnPoints;
    std::unique_ptr<engine::Random> _random;
    uint64_t _spawnToken = 0;
    uint64_t _clearedToken = 0;
};

} // namespace Game::Scripts::Runtime::Pickups::Keys
