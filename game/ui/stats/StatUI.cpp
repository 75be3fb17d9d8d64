/*
 * Shows one stat as a row with its level, its price and either a buy button or a rewarded-video
 * button. It reports upgrade requests through onClick and leaves the coins and the level to the
 * listener. UpdateState derives _adActive and _blocked from the coins and the video offer, and
 * OnClick reads both to decide whether a press counts. Awake wires the two buttons, and a rewarded
 * video raises the request as free.
 */
#include "game/ui/stats/StatUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/economy/stats/Stat.h"
#include "game/integrations/RewardAdButton.h"

#include <cctype>

namespace Game::Scripts::Runtime::UI::Stats {

void StatUI::Awake() {
    engine::Ref<StatUI> self(this);
    if (engine::ui::Button* buy = _buyButton.Get())
        buy->OnClick().listeners.Add([self] {
            if (StatUI* row = self.Get()) row->OnClick();
        });
    if (auto* ad = _adButton.Get()) {
        // The lower-cased label makes the callback name, so a stat labelled "Speed" gives
        // "stat_upgrade_speed".
        std::string name = _stat.Get() ? _stat.Get()->GetLabel() : std::string();
        // std::tolower is undefined for negative values, so each char goes through unsigned char
        // first.
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The video decides the level is free when it pays, not whatever the row shows then.
        ad->SetRewardAdCallback("stat_upgrade_" + name, [self] {
            if (StatUI* row = self.Get()) row->Raise(true);
        });
    }
}

void StatUI::OnClick() {
    // In both states the coins fall short of the price, so a press on the buy button is dropped.
    if (_blocked || _adActive) return;
    Raise(false);
}

void StatUI::Raise(bool free) {
    // Calling an empty std::function would throw, so a row with no listener ignores the request.
    if (onClick) onClick(*this, free);
}

void StatUI::UpdateState(int32_t coins, bool adState) {
    const Characters::Stats::Stat* stat = _stat.Get();
    if (!stat) return;
    const int price = stat->GetPrice();
    // At a price of 100, 100 coins leave both flags false and the regular button shown. With 40
    // coins the row offers the video if adState is true, and is blocked if not. The two flags are
    // never true together.
    _adActive = adState && coins < price;
    if (auto* ad = _adButton.Get()) ad->gameObject().SetActive(_adActive);
    if (engine::GameObject* reg = _regButton.Get()) reg->SetActive(!_adActive);
    if (engine::ui::Text* level = _levelText.Get()) level->SetText("Level " + std::to_string(stat->Level()));
    if (engine::ui::Text* p = _priceText.Get()) p->SetText(std::to_string(price));
    _blocked = coins < price && !adState;
    if (engine::GameObject* overlay = _overlay.Get()) overlay->SetActive(_blocked);
    if (engine::GameObject* label = _upgradeLabel.Get()) label->SetActive(!_blocked);
    if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(_blocked ? _inactiveAlpha : 1.0f);
        group->SetInteractable(!_blocked);
    }
}

} // namespace Game::Scripts::Runtime::UI::Stats

namespace GS = Game::Scripts::Runtime::UI::Stats;

QUORVEL_TYPE_NAMED(GS::StatUI, "StatUI") {
    type.Base<engine::Behaviour>()
        .Field<&GS::StatUI::_stat>("_stat")
        .Field<&GS::StatUI::_priceText>("_priceText")
        .Field<&GS::StatUI::_canvasGroup>("_canvasGroup")
        .Field<&GS::StatUI::_inactiveAlpha>("_inactiveAlpha")
        .Field<&GS::StatUI::_overlay>("_overlay")
        .Field<&GS::StatUI::_buyButton>("_buyButton")
        .Field<&GS::StatUI::_levelText>("_levelText")
        .Field<&GS::StatUI::_adButton>("_adButton")
        .Field<&GS::StatUI::_regButton>("_regButton")
        .Field<&GS::StatUI::_upgradeLabel>("_upgradeLabel");
}
