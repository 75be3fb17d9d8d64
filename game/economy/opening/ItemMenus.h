// The gift screens of the win screen: the gift menu decides what to show, the progress menu fills
// its bar towards the gift, the open menu unwraps a complete gift for a rewarded video. A menu is
// open exactly while its object is active; each acts when it is opened.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/AnimationCurve.h"

#include <string>

namespace engine {
class GameObject;
namespace ui {
class Image;
class Slider;
} // namespace ui
} // namespace engine

namespace Game::Integrations {
class RewardAdButton;
}

namespace Game::Scripts::Runtime::Items {

class Item;
class ItemOpener;
class ItemOpenMenu;
class ItemProgressMenu;

// Opening a menu here is activating its object; closing is deactivating it.
void OpenMenu(engine::GameObject* menu);

class ItemGiftMenu : public engine::Behaviour {
public:
    void OnEnable() override;
    void SetItem(Item* item);

private:
    QUORVEL_REFLECTED
    engine::Ref<ItemOpener> _itemOpener;
    engine::Ref<engine::ui::Image> _skinIcon;
    engine::Ref<ItemOpenMenu> _openMenu;
    engine::Ref<engine::GameObject> _nextMenu;
    engine::Ref<ItemProgressMenu> _progressMenu;
    // Its child objects are the menus it closes before choosing.
    engine::Ref<engine::GameObject> _menuGroup;
};

class ItemProgressMenu : public engine::Behaviour {
public:
    static constexpr float BAR_FILL_SECONDS = 0.5f;
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::ui::Slider> _bar;
    engine::Ref<ItemOpener> _itemOpener;
};

class ItemOpenMenu : public engine::Behaviour {
public:
    static constexpr const char* AD_PLACEMENT = "get_gift";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The video was watched: the gift is the player's.
    void OpenItem();
    // Declined: the gift is lost; the next cleared level draws a new one.
    void NoThanksCallback();

private:
    QUORVEL_REFLECTED
    void ScaleOutGift();

    engine::Ref<ItemOpener> _itemOpener;
    engine::Ref<Game::Integrations::RewardAdButton> _adButton;
    engine::Ref<engine::GameObject> _nButton;
    float _nButtonDelay = 2.0f;
    engine::Ref<engine::GameObject> _particle;
    engine::Ref<engine::GameObject> _nextMenu;
    float _barFillDur = 0.2f;
    engine::Ref<engine::ui::Slider> _progressBar;
    engine::Ref<engine::GameObject> _giftIcon;
    engine::Ref<engine::GameObject> _itemIcon;
    float _shakeDur = 0.8f;
    float _shakeAmp = 40.0f;
    engine::AnimationCurve _shakeCurve;
    float _giftScaleOutDur = 0.4f;
    float _itemScaleInDur = 0.2f;
};

} // namespace Game::Scripts::Runtime::Items
