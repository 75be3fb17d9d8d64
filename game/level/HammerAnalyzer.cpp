/*
 * Counts hammers for a level and banks them on a win. A kill is looked up by enemy type in a table
 * built from the entry list, its amount goes to the level counter, and OnLevelWin adds that
 * counter to the total. The table is derived from the entries, so it must be rebuilt whenever they
 * change.
 */
#include "game/level/HammerAnalyzer.h"

#include "game/characters/Damage.h"
#include "game/level/DeathObserver.h"
#include "game/level/GameStateObserver.h"

namespace Game::Scripts::Runtime::Level {

namespace {
const char* TypeName(Characters::EnemyType type) {
    switch (type) {
    case Characters::EnemyType::Regural:
        return "Regural";
    case Characters::EnemyType::Boss:
        return "Boss";
    case Characters::EnemyType::BonusMob:
        return "BonusMob";
    }
    return "Unknown";
}
} // namespace

void HammerAnalyzer::RebuildValues() {
    _enemyTypesValues.clear();
    // emplace leaves an existing key alone and reports false, so a type listed twice throws
    // instead of quietly keeping one of the amounts.
    for (const HammerEntry& entry : _entries)
        if (!_enemyTypesValues.emplace(int(entry.type), entry.hammersAmount).second)
            throw DuplicateEnemyTypeError(std::string("Entry with key ") + TypeName(entry.type) +
                                          " already contains");
}

void HammerAnalyzer::SetEntries(std::vector<HammerEntry> entries) {
    _entries = std::move(entries);
    RebuildValues();
}

void HammerAnalyzer::Init(DeathObserver& observer) {
    if (GameStateObserver* game = observer.GlobalObserver())
        game->beforeLevelCleared.Add(this, &HammerAnalyzer::OnLevelWin);
}

void HammerAnalyzer::ResetState() {
    DeathAnalyzer::ResetState();
    // Only the level counter returns to zero; the total keeps what earlier wins added.
    if (auto* level = _levelHammers.Get()) level->SetValue(0);
}

int HammerAnalyzer::OnAnalyze(const Characters::DamageResult& result) {
    Characters::EntityBase* entity = nullptr;
    if (!result.TryGetEntity(entity)) return 0;
    const auto* enemy = dynamic_cast<Characters::Enemy*>(entity);
    if (!enemy) return 0;
    const auto it = _enemyTypesValues.find(int(enemy->EntityType()));
    if (it == _enemyTypesValues.end()) return 0;
    // With 3 on the counter and an entry worth 2, this kill leaves 5.
    if (auto* level = _levelHammers.Get()) level->SetValue(level->Value() + it->second);
    return 0;
}

// Meant to run once per level: the level counter keeps its value here, so a second call before
// ResetState would add it again.
void HammerAnalyzer::OnLevelWin() {
    auto* level = _levelHammers.Get();
    auto* all = _allHammers.Get();
    if (level && all) all->SetValue(all->Value() + level->Value());
}

} // namespace Game::Scripts::Runtime::Level
