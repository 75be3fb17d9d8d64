// The stat upgrade panel: every row under it, refreshed whenever the coins change; levels are
// bought for coins or, after a first upgrade, for a rewarded video, and saved at once.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "foundation/data/IntObject.h"

#include <vector>

namespace quorvel::Runtime::Saving {
class SaveSystem;
}
namespace Game::Scripts::Runtime::Characters::Stats {
class Stat;
}

namespace Game::Scripts::Runtime::UI {

namespace Stats {
class StatUI;
}

class StatsUpgradePanel : public engine::Behaviour {
public:
    void UpdateStatUIs();
    bool IsAdShouldBeActive(const Characters::Stats::Stat& stat, bool anyStatLeveluped) const;
    void ClickCallback(Stats::StatUI& row, bool free);
    void LevelUpStat(Characters::Stats::Stat& stat, bool free);
    const std::vector<engine::Ref<Stats::StatUI>>& Rows() const { return _statsUI; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    void OnCoinsChanged(int32_t) { UpdateStatUIs(); }
    int32_t Coins() const { return _currency.Get() ? _currency.Get()->Value() : 0; }

    engine::Ref<quorvel::Runtime::IntObject> _currency;
    engine::Ref<quorvel::Runtime::Saving::SaveSystem> _saveSystem;
    std::vector<engine::Ref<Stats::StatUI>> _statsUI;
};

} // namespace Game::Scripts::Runtime::UI
