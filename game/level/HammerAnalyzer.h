// Pays hammers for the enemies killed in a level, by enemy type, once the level is won. It never
// claims a death, so it stands first in the chain to see every one.
#pragma once

#include "foundation/data/IntObject.h"
#include "game/characters/Enemy.h"
#include "game/level/DeathAnalyzer.h"

#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace Game::Scripts::Runtime::Level {

class DuplicateEnemyTypeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct HammerEntry {
    Characters::EnemyType type = Characters::EnemyType::Regural;
    int hammersAmount = 0;
};

class HammerAnalyzer : public DeathAnalyzer {
public:
    void Init(DeathObserver& observer) override;
    void ResetState() override;
    int OnAnalyze(const Characters::DamageResult& result) override;
    void OnLevelWin();

    void OnAfterDeserialize() override { RebuildValues(); }
    // Throws DuplicateEnemyTypeError when a type is listed twice.
    void SetEntries(std::vector<HammerEntry> entries);
    void SetHammers(quorvel::Runtime::IntObject* level, quorvel::Runtime::IntObject* all) {
        _levelHammers = level;
        _allHammers = all;
    }

private:
    QUORVEL_REFLECTED
    void RebuildValues();

    engine::Ref<quorvel::Runtime::IntObject> _levelHammers;
    engine::Ref<quorvel::Runtime::IntObject> _allHammers;
    std::vector<HammerEntry> _entries;
    std::unordered_map<int, int> _enemyTypesValues;
};

} // namespace Game::Scripts::Runtime::Level
