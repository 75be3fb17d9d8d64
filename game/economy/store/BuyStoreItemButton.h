// The store's buy button: shows the current page's price, is live only while the player can pay,
// and on a press runs the roulette (a slowing run of highlights over the page's closed items,
// each visited once) and buys the item it stops on.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "foundation/data/IntObject.h"

#include <vector>

namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace Game::Scripts::Runtime::Store {

class StoreController;
class StoreItemComponent;

class BuyStoreItemButton : public engine::Behaviour {
public:
    void OnClick();
    void OpenRandomItem();
    virtual void UpdateInfo(int32_t currencyAmount);
    virtual void SetActiveButton();
    virtual void SetInactiveButton();
    bool RouletteRunning() const { return _roulette.IsRunning(); }

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    engine::Routine Roulette(std::vector<engine::Ref<StoreItemComponent>> cells);
    void OnPageChanged();
    void StopRoulette();
    void Refresh();
    void Tint(const engine::Color& text, const engine::Color& coin);

    engine::Ref<engine::ui::Button> _button;
    engine::Ref<StoreController> _storeController;
    engine::Ref<engine::ui::Text> _textStars;
    engine::Ref<engine::ui::Text> _textOpen;
    engine::Ref<engine::ui::Image> _starImage;
    float _firstPause = 0.5f;
    float _decreasePauseStep = 0.1f;
    engine::Ref<engine::GameObject> _buttonFx;
    // The caption and price while the player can pay, and while short of coins (still readable);
    // the coin beside the price is dimmed then.
    engine::Color _activeColor = engine::Color::White();
    engine::Color _inactiveColor{0.6f, 0.6f, 0.6f, 1};
    engine::Color _inactiveIconColor{1, 1, 1, 0.5f};
    engine::Ref<quorvel::Runtime::IntObject> _currency;
    engine::RoutineHandle _roulette;
    uint64_t _pageToken = 0;
};

} // namespace Game::Scripts::Runtime::Store
