/*
 * Turns a death into an amount to add to a running count, where any non-zero amount claims the
 * death and so ends DeathObserver's walk along its chain.
 */
#include "game/level/DeathAnalyzer.h"

#include "game/characters/Damage.h"
#include "game/characters/DamageDealer.h"
#include "game/characters/Hostage.h"
#include "game/level/DeathObserver.h"
#include "game/level/GameStateObserver.h"
#include "game/level/Saw.h"

namespace Game::Scripts::Runtime::Level {

bool DeathAnalyzer::Analyze(const Characters::DamageResult& result) {
    const int n = OnAnalyze(result);
    Count += n;
    // A negative amount claims the death too: HostageSave's -1 lowers Count and still stops the
    // chain.
    return n != 0;
}

int ReguralDeath::OnAnalyze(const Characters::DamageResult&) {
    return 1;
}

int HeadshotKill::OnAnalyze(const Characters::DamageResult& result) {
    return result.isHeadShot ? 1 : 0;
}

int SawDeath::OnAnalyze(const Characters::DamageResult& result) {
    const Characters::DamageDealer* dealer = result.damage.damageDealer.Get();
    return dealer && dynamic_cast<Saw*>(dealer->owner.Get()) ? 1 : 0;
}

// Must follow ResetState, which would zero the count: 3 hostages start it at 3, and one death
// leaves 2.
void HostageSave::Setup(DeathObserver& observer) {
    const GameStateObserver* game = observer.GlobalObserver();
    Count = game ? int(game->Hostages().size()) : 0;
}

int HostageSave::OnAnalyze(const Characters::DamageResult& result) {
    return result.IsEntity<Characters::Hostage>() ? -1 : 0;
}

} // namespace Game::Scripts::Runtime::Level
