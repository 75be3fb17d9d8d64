// Classifies every death of a level through its chain of analyzers and, just before the level
// counts as cleared, forms the kill report whose total is the level's coin reward.
#pragma once

#include "foundation/data/IntObject.h"
#include "game/level/DeathAnalyzer.h"
#include "game/level/GameStateObserverModule.h"

#include <vector>

namespace Game::Scripts::Runtime::Level {

struct RuntimeReport {
    std::vector<engine::Ref<DeathAnalyzer>> analyzers;
    int totalValue = 0;
};

class DeathObserver : public GameStateObserverModule {
public:
    const RuntimeReport& Report() const { return _report; }
    bool HasReport() const { return _hasReport; }
    GameStateObserver* GlobalObserver() const { return observer.Get(); }
    const std::vector<engine::Ref<DeathAnalyzer>>& Analyzers() const { return _analyzers; }

    void Init() override;
    void Destroy() override;
    void EarlySetup() override {}
    void Setup() override;
    void LateSetup() override;

    void OnCharacterDeath(const Characters::DamageResult& result);
    void FormRuntimeReport();

    void SetAnalyzers(std::vector<engine::Ref<DeathAnalyzer>> analyzers) {
        _analyzers = std::move(analyzers);
    }
    void SetCurrencies(quorvel::Runtime::IntObject* total, quorvel::Runtime::IntObject* level) {
        _totalCurrency = total;
        _levelCurrency = level;
    }

private:
    QUORVEL_REFLECTED
    engine::Ref<quorvel::Runtime::IntObject> _totalCurrency;
    engine::Ref<quorvel::Runtime::IntObject> _levelCurrency;
    std::vector<engine::Ref<DeathAnalyzer>> _analyzers;
    RuntimeReport _report;
    bool _hasReport = false;
    // The observer this module listens to, so a later one does not hear it twice.
    engine::Ref<GameStateObserver> _subscribed;
};

} // namespace Game::Scripts::Runtime::Level
