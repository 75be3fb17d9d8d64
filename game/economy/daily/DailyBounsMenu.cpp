/*
 * Runs the daily bonus screen from opening to payment. Awake wires the video button and the plain
 * button, and OnOpen has the manager work out today's bonus, then either closes the menu or shows
 * both prices. Both buttons end in Pay, which adds the coins, claims the day and closes. The
 * manager's availability flag is what keeps the two buttons from both paying, because claiming
 * turns it off.
 */
#include "game/economy/daily/DailyBounsMenu.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/daily/DailyBonusManager.h"
#include "game/integrations/RewardAdButton.h"

namespace Game::Scripts::Runtime::UI {

void DailyBounsMenu::Awake() {
    Menu::Awake();
    // The handlers hold this reference rather than a bare pointer and resolve it when called, so a
    // video that ends once the menu no longer resolves does nothing.
    engine::Ref<DailyBounsMenu> self(this);
    if (auto* ad = _adButton.Get())
        ad->SetRewardAdCallback(AD_PLACEMENT, [self] {
            if (DailyBounsMenu* menu = self.Get()) menu->AdButtonCallback();
        });
    if (engine::ui::Button* regular = _reguralButton.Get()) {
        // Both lists are emptied so that a press runs just the handler added below.
        regular->OnClick().MutableCalls().clear();
        regular->OnClick().listeners.Clear();
        regular->OnClick().listeners.Add([self] {
            if (DailyBounsMenu* menu = self.Get()) menu->ReguralButtonCallback();
        });
    }
}

void DailyBounsMenu::OnOpen() {
    DailyBonusManager* bonus = _dailyBonuses.Get();
    // Worked out again on every opening, so a day that began while the game ran counts.
    if (bonus) bonus->Init();
    if (!bonus || !bonus->RewardAvailable()) {
        Close();
        return;
    }
    UpdatePrices(bonus->RewardAmount(), bonus->MultipliedRewardAmount());
}

void DailyBounsMenu::UpdatePrices(int32_t regular, int32_t multiplied) {
    if (auto* t = _reguralPriceText.Get()) t->SetText(std::to_string(regular));
    if (auto* t = _multPriceText.Get()) t->SetText(std::to_string(multiplied));
}

void DailyBounsMenu::ReguralButtonCallback() {
    if (DailyBonusManager* bonus = _dailyBonuses.Get()) Pay(bonus->RewardAmount());
}

void DailyBounsMenu::AdButtonCallback() {
    if (DailyBonusManager* bonus = _dailyBonuses.Get()) Pay(bonus->MultipliedRewardAmount());
}

// The amount comes in by value, read before the claim, because ClaimDaily resets the manager's
// amounts to zero.
void DailyBounsMenu::Pay(int32_t amount) {
    DailyBonusManager* bonus = _dailyBonuses.Get();
    // A second press (or a video that pays after the plain claim) finds nothing left to take.
    if (!bonus || !bonus->RewardAvailable()) return;
    engine::Log::Info("Press");
    // Coins go in before ClaimDaily, which saves at once; the other way round, that save would run
    // with the old balance.
    if (auto* coins = _currency.Get()) coins->SetValue(coins->Value() + amount);
    // A zero bonus still claims the day, but silently.
    if (auto* sound = _coinSound.Get(); sound && amount > 0) sound->Invoke();
    bonus->ClaimDaily();
    Close();
}

} // namespace Game::Scripts::Runtime::UI

namespace GUI = Game::Scripts::Runtime::UI;

QUORVEL_TYPE_NAMED(GUI::DailyBounsMenu, "DailyBounsMenu") {
    type.Base<quorvel::Runtime::UI::Menu>()
        .Field<&GUI::DailyBounsMenu::_reguralPriceText>("_reguralPriceText")
        .Field<&GUI::DailyBounsMenu::_multPriceText>("_multPriceText")
        .Field<&GUI::DailyBounsMenu::_adButton>("_adButton")
        .Field<&GUI::DailyBounsMenu::_reguralButton>("_reguralButton")
        .Field<&GUI::DailyBounsMenu::_dailyBonuses>("_dailyBonuses")
        .Field<&GUI::DailyBounsMenu::_currency>("_currency")
        .Field<&GUI::DailyBounsMenu::_coinSound>("_coinSound")
        .Method<&GUI::DailyBounsMenu::ReguralButtonCallback>("ReguralButtonCallback")
        .Method<&GUI::DailyBounsMenu::AdButtonCallback>("AdButtonCallback");
}
