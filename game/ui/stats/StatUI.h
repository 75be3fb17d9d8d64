// One row of the stat upgrade panel: the stat's level and price, a buy button, and (once the
// player has upgraded anything) a free level for a rewarded video when the price is out of reach.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

#include <functional>

namespace engine::ui {
class Button;
class CanvasGroup;
class Text;
} // namespace engine::ui
namespace Game::Integrations {
class RewardAdButton;
}
namespace Game::Scripts::Runtime::Characters::Stats {
class Stat;
}

namespace Game::Scripts::Runtime::UI::Stats {

class StatUI : public engine::Behaviour {
public:
    // (row, free): free when the level was paid for with a video.
    using ClickAction = std::function<void(StatUI&, bool)>;
    ClickAction onClick;

    void UpdateState(int32_t currency, bool adState);
    void OnClick();
    bool AdActive() const { return _adActive; }
    Characters::Stats::Stat* StatSource() const { return _stat.Get(); }
    engine::ui::Button* BuyButton() const { return _buyButton.Get(); }
    bool Blocked() const { return _blocked; }

    void Awake() override;

private:
    QUORVEL_REFLECTED
    void Raise(bool free);

    engine::Ref<Characters::Stats::Stat> _stat;
    engine::Ref<engine::ui::Text> _priceText;
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    float _inactiveAlpha = 0.5f;
    engine::Ref<engine::GameObject> _overlay;
    engine::Ref<engine::ui::Button> _buyButton;
    engine::Ref<engine::ui::Text> _levelText;
    engine::Ref<Game::Integrations::RewardAdButton> _adButton;
    engine::Ref<engine::GameObject> _regButton;
    engine::Ref<engine::GameObject> _upgradeLabel;
    bool _adActive = false;
    bool _blocked = false;
};

} // namespace Game::Scripts::Runtime::UI::Stats
