/*
 * Sells stat levels and keeps the rows in step with the coins. Awake collects the rows and hooks
 * their onClick, which leads through ClickCallback to LevelUpStat. That method takes the coins
 * unless the level is free, raises the level, saves, refreshes the rows and reports to analytics.
 * While the panel is enabled, coin changes refresh the rows too.
 */
#include "game/ui/stats/StatsUpgradePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/economy/stats/Stat.h"
#include "game/integrations/AnalyticsManager.h"
#include "game/ui/stats/StatUI.h"
#include "saving/SaveSystem.h"

namespace Game::Scripts::Runtime::UI {

void StatsUpgradePanel::Awake() {
    _statsUI.clear();
    engine::Ref<StatsUpgradePanel> self(this);
    for (Stats::StatUI* row : gameObject().GetComponentsInChildren<Stats::StatUI>(true)) {
        // The callback holds a Ref, so a row that outlives the panel does not call into a
        // destroyed object.
        row->onClick = [self](Stats::StatUI& r, bool free) {
            if (StatsUpgradePanel* panel = self.Get()) panel->ClickCallback(r, free);
        };
        _statsUI.push_back(row);
    }
}

void StatsUpgradePanel::OnEnable() {
    if (auto* coins = _currency.Get()) coins->BindEvent(this, &StatsUpgradePanel::OnCoinsChanged);
    // Coins may have changed while the panel was disabled and unbound, so the rows are refreshed
    // at once.
    UpdateStatUIs();
}

void StatsUpgradePanel::OnDisable() {
    if (auto* coins = _currency.Get()) coins->UnbindEvent(this, &StatsUpgradePanel::OnCoinsChanged);
}

// Two passes are needed because one stat at level 2 or above unlocks the video offer for all rows,
// including those that come before it in the list.
void StatsUpgradePanel::UpdateStatUIs() {
    bool any = false;
    for (auto& ref : _statsUI)
        if (Stats::StatUI* row = ref.Get(); row && row->StatSource() && row->StatSource()->Level() >= 2)
            any = true;
    for (auto& ref : _statsUI)
        if (Stats::StatUI* row = ref.Get(); row && row->StatSource())
            row->UpdateState(Coins(), IsAdShouldBeActive(*row->StatSource(), any));
}

// The comparison is strict: at a price of 80, 50 coins allow the video and exactly 80 do not.
bool StatsUpgradePanel::IsAdShouldBeActive(const Characters::Stats::Stat& stat, bool any) const {
    return any && Coins() < stat.GetPrice();
}

void StatsUpgradePanel::ClickCallback(Stats::StatUI& row, bool free) {
    if (Characters::Stats::Stat* stat = row.StatSource()) LevelUpStat(*stat, free);
}

void StatsUpgradePanel::LevelUpStat(Characters::Stats::Stat& stat, bool free) {
    if (!free) {
        quorvel::Runtime::IntObject* coins = _currency.Get();
        const int price = stat.GetPrice();
        // The balance is checked again here because this method is public and can be called
        // without going through a row's own check.
        if (!coins || coins->Value() < price) {
            engine::Log::Info("Not enough coins to upgrade " + stat.GetLabel(), this);
            return;
        }
        coins->SetValue(coins->Value() - price);
    }
    stat.SetLevel(stat.Level() + 1);
    // Paid or free, an upgrade survives the game closing right after it.
    quorvel::Runtime::Saving::SaveSystem* saves =
        _saveSystem.Get() ? _saveSystem.Get() : quorvel::Runtime::Saving::SaveSystem::Instance();
    if (saves) saves->TrySaveAll();
    // A free upgrade changes no coins, and a paid one takes them before the level rises, so the
    // rows need this refresh to show the new level and price.
    UpdateStatUIs();
    // Sent after the increment, so the event carries the level just reached.
    if (auto* analytics = Game::Integrations::AnalyticsManager::instance.Get())
        analytics->SendStatUpgradeEvent(stat.GetLabel(), stat.Level());
}

} // namespace Game::Scripts::Runtime::UI

namespace GUI = Game::Scripts::Runtime::UI;

QUORVEL_TYPE_NAMED(GUI::StatsUpgradePanel, "StatsUpgradePanel") {
    type.Base<engine::Behaviour>()
        .Field<&GUI::StatsUpgradePanel::_currency>("_currency")
        .Field<&GUI::StatsUpgradePanel::_saveSystem>("_saveSystem");
}
