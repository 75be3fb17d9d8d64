/*
 * Works out which entry of the reward schedule today earns and records the claim. Init reads the
 * install and last-claim dates, then Interpret clears the results and fills them only if today is
 * past the last claim and its day number has an entry. ClaimDaily stores today as the last claim
 * and runs Init again, which withdraws the offer. It pays nothing itself, so the caller must read
 * the amounts before claiming.
 */
#include "game/economy/daily/DailyBonusManager.h"

#include "foundation/data/StringObject.h"
#include "saving/SaveSystem.h"

#include <cmath>
#include <limits>

namespace Game::Scripts::Runtime {

int32_t DailyReward::multAmount() const {
    // Multiplied as double so the product cannot overflow int32_t: 25 at 1.5 gives 37.5, cut to
    // 37. The range checks must come before the cast, which is undefined for values that do not
    // fit.
    const double value = std::trunc(static_cast<double>(mult) * amount);
    if (!std::isfinite(value)) return 0;
    if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// An unreadable last-claim date turns into today, so no bonus is offered until tomorrow; an
// unreadable install date restarts the count at day 0.
engine::DateTime DailyBonusManager::ValidateDate(quorvel::Runtime::StringObject* date,
                                                 const engine::DateTime& today) {
    if (!date) return today;
    std::optional<engine::DateTime> parsed = engine::Clock::ParseDate(date->Value());
    const engine::DateTime value = parsed ? parsed->Date() : today;
    // Saves hold the one form every culture reads; a date another culture wrote moves to it.
    date->SetValue(engine::Clock::FormatInvariantDate(value));
    return value;
}

void DailyBonusManager::Init() {
    const engine::DateTime today = engine::Clock::Today();
    _installDateTime = ValidateDate(_installDate.Get(), today);
    _lastDailyDateTime = ValidateDate(_lastDailyDate.Get(), today);
    Interpret(today);
}

void DailyBonusManager::Interpret(const engine::DateTime& today) {
    _rewardAvailable = false;
    _daysPassed = 0;
    _rewardAmount = 0;
    _multRewardAmount = 0;
    // Only a day after the last claim counts: setting the clock back and forth again must not
    // hand out the same day twice.
    if (today <= _lastDailyDateTime) return;
    const int64_t days = engine::DaysBetween(_installDateTime, today);
    // The day number is the index, so entry 0 is never paid: a schedule of 7 entries pays on days
    // 1 to 6.
    if (days < 1 || days >= static_cast<int64_t>(_rewards.size())) return;
    _daysPassed = static_cast<int32_t>(days);
    _rewardAvailable = true;
    _rewardAmount = _rewards[static_cast<size_t>(days)].amount;
    _multRewardAmount = _rewards[static_cast<size_t>(days)].multAmount();
}

void DailyBonusManager::ClaimDaily() {
    const engine::DateTime today = engine::Clock::Today();
    if (auto* last = _lastDailyDate.Get()) last->SetValue(engine::Clock::FormatInvariantDate(today));
    // Must follow the write above, since Init reads the date back and drops the offer because
    // today is no longer later.
    Init();
    quorvel::Runtime::Saving::SaveSystem* saves =
        _saveSystem.Get() ? _saveSystem.Get() : quorvel::Runtime::Saving::SaveSystem::Instance();
    if (saves) saves->TrySaveAll();
}

} // namespace Game::Scripts::Runtime

namespace R = Game::Scripts::Runtime;

QUORVEL_TYPE_NAMED(R::DailyReward, "DailyReward") {
    type.Field<&R::DailyReward::amount>("amount").Field<&R::DailyReward::mult>("mult");
}
QUORVEL_TYPE_NAMED(R::DailyBonusManager, "DailyBonusManager") {
    type.Base<Game::Scripts::Runtime::Level::GameStateObserverModule>()
        .Field<&R::DailyBonusManager::_rewards>("_rewards")
        .Field<&R::DailyBonusManager::_installDate>("_installDate")
        .Field<&R::DailyBonusManager::_lastDailyDate>("_lastDailyDate")
        .Field<&R::DailyBonusManager::_saveSystem>("_saveSystem")
        .Method<&R::DailyBonusManager::ClaimDaily>("ClaimDaily");
}
