// The daily coin bonus: from the day after installation, once per calendar day, the bonus of
// that day in the schedule, taken plainly or multiplied for a rewarded video. Days count from
// installation, so a skipped day is lost; when the schedule runs out nothing more is offered.
#pragma once

#include "engine/platform/Clock.h"
#include "game/level/GameStateObserverModule.h"

#include <vector>

namespace quorvel::Runtime {
class StringObject;
namespace Saving {
class SaveSystem;
}
} // namespace quorvel::Runtime

namespace Game::Scripts::Runtime {

struct DailyReward {
    int32_t amount = 0;
    float mult = 1.0f;
    // Truncated toward zero.
    int32_t multAmount() const;
};

class DailyBonusManager : public Level::GameStateObserverModule {
public:
    bool RewardAvailable() const { return _rewardAvailable; }
    int32_t RewardAmount() const { return _rewardAmount; }
    int32_t MultipliedRewardAmount() const { return _multRewardAmount; }
    int32_t DaysPassed() const { return _daysPassed; }

    // Reads both dates (an unreadable one becomes today) and works out today's bonus.
    void Init() override;
    void Destroy() override {}
    void EarlySetup() override {}
    void Setup() override {}
    void LateSetup() override {}

    // Today's bonus is taken: remembered and saved at once.
    void ClaimDaily();

private:
    QUORVEL_REFLECTED
    // The parsed date, or today written back when the text cannot be read.
    engine::DateTime ValidateDate(quorvel::Runtime::StringObject* date, const engine::DateTime& today);
    void Interpret(const engine::DateTime& today);

    std::vector<DailyReward> _rewards;
    engine::Ref<quorvel::Runtime::StringObject> _installDate;
    engine::Ref<quorvel::Runtime::StringObject> _lastDailyDate;
    engine::Ref<quorvel::Runtime::Saving::SaveSystem> _saveSystem;
    int32_t _daysPassed = 0;
    bool _rewardAvailable = false;
    int32_t _rewardAmount = 0;
    int32_t _multRewardAmount = 0;
    engine::DateTime _installDateTime;
    engine::DateTime _lastDailyDateTime;
};

} // namespace Game::Scripts::Runtime
