// The daily bonus screen: today's plain and multiplied amounts, a button for each. It closes at
// once when there is nothing to take today.
#pragma once

#include "audio/AudioEvent.h"
#include "foundation/data/IntObject.h"
#include "ui/menus/Menu.h"

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui
namespace Game::Integrations {
class RewardAdButton;
}

namespace Game::Scripts::Runtime {
class DailyBonusManager;
}

namespace Game::Scripts::Runtime::UI {

class DailyBounsMenu : public quorvel::Runtime::UI::Menu {
public:
    static constexpr const char* AD_PLACEMENT = "offline_bonus_multiply";

    void Awake() override;
    void UpdatePrices(int32_t regular, int32_t multiplied);
    // The video was watched: the multiplied amount.
    void AdButtonCallback();
    void ReguralButtonCallback();

protected:
    void OnOpen() override;

private:
    QUORVEL_REFLECTED
    void Pay(int32_t amount);

    engine::Ref<engine::ui::Text> _reguralPriceText;
    engine::Ref<engine::ui::Text> _multPriceText;
    engine::Ref<Game::Integrations::RewardAdButton> _adButton;
    engine::Ref<engine::ui::Button> _reguralButton;
    engine::Ref<DailyBonusManager> _dailyBonuses;
    engine::Ref<quorvel::Runtime::IntObject> _currency;
    // Rings as the bonus is paid.
    engine::Ref<quorvel::Runtime::Audio::AudioEvent> _coinSound;
};

} // namespace Game::Scripts::Runtime::UI
