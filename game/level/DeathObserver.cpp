/*
 * Feeds deaths to the analyzers and turns their counts into coins. Init subscribes to the game
 * observer, Setup zeroes the counts, and LateSetup then lets analyzers set starting values. Deaths
 * arrive one by one until beforeLevelCleared forms the report.
 */
#include "game/level/DeathObserver.h"

#include "game/characters/Damage.h"
#include "game/level/GameStateObserver.h"

namespace Game::Scripts::Runtime::Level {

void DeathObserver::Init() {
    GameStateObserver* game = observer.Get();
    if (!game) return;
    if (GameStateObserver* old = _subscribed.Get()) {
        old->beforeLevelCleared.Remove(this, &DeathObserver::FormRuntimeReport);
        old->onCharacterDeath.Remove(this, &DeathObserver::OnCharacterDeath);
    }
    for (auto& analyzer : _analyzers)
        if (analyzer) analyzer->Init(*this);
    game->beforeLevelCleared.Add(this, &DeathObserver::FormRuntimeReport);
    game->onCharacterDeath.Add(this, &DeathObserver::OnCharacterDeath);
    _subscribed = game;
}

void DeathObserver::Destroy() {
    if (GameStateObserver* game = _subscribed.Get()) {
        game->beforeLevelCleared.Remove(this, &DeathObserver::FormRuntimeReport);
        game->onCharacterDeath.Remove(this, &DeathObserver::OnCharacterDeath);
    }
    _subscribed = nullptr;
}

// Resetting and starting values are split into two passes, because HostageSave fills its count in
// LateSetup and a later reset would wipe it.
void DeathObserver::Setup() {
    for (auto& analyzer : _analyzers)
        if (analyzer) analyzer->ResetState();
}

void DeathObserver::LateSetup() {
    for (auto& analyzer : _analyzers)
        if (analyzer) analyzer->Setup(*this);
}

// Order in the chain matters: a catch-all placed before HeadshotKill would claim the headshots
// first.
void DeathObserver::OnCharacterDeath(const Characters::DamageResult& result) {
    for (auto& analyzer : _analyzers)
        if (analyzer && analyzer->Analyze(result)) return;
}

void DeathObserver::FormRuntimeReport() {
    // Copies references, not analyzers, so the report's rows read the live counts.
    _report.analyzers = _analyzers;
    _report.totalValue = 0;
    for (auto& analyzer : _report.analyzers)
        if (analyzer) _report.totalValue += analyzer->TotalValue();
    _hasReport = true;
    if (auto* level = _levelCurrency.Get()) level->SetValue(_report.totalValue);
    // The level amount is overwritten while the total grows: a report of 55 on a total of 100
    // gives 55 and 155.
    if (auto* total = _totalCurrency.Get()) total->SetValue(total->Value() + _report.totalValue);
}

} // namespace Game::Scripts::Runtime::Level
