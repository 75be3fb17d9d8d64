// The try-it offer: a closed item to use for one level after a rewarded video. It closes at once
// when there is nothing to offer.
#pragma once

#include "foundation/data/IntObject.h"
#include "ui/menus/Menu.h"

namespace engine::ui {
class Image;
}
namespace Game::Integrations {
class RewardAdButton;
}
namespace Game::Scripts::Runtime {
namespace Items {
class Item;
}
namespace Observers {
class TempItemManager;
}
namespace Saving {
class InventorySave;
}
} // namespace Game::Scripts::Runtime

namespace Game::Scripts::Runtime::UI {

class TempItemMenu : public quorvel::Runtime::UI::Menu {
public:
    static constexpr const char* AD_PLACEMENT = "try_item";

    void Awake() override;
    // The video was watched: the item is worn for the coming level, not owned.
    void EquipTempWeapon();
    Items::Item* Offered() const { return _item.Get(); }

protected:
    void OnOpen() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::ui::Image> _weaponImage;
    engine::Ref<Game::Integrations::RewardAdButton> _adButton;
    engine::Ref<Observers::TempItemManager> _tempWeaponManager;
    engine::Ref<Saving::InventorySave> _inventorySave;
    engine::Ref<quorvel::Runtime::IntObject> _levelNumber;
    int32_t _minLevel = 2;
    engine::Ref<Items::Item> _item;
};

} // namespace Game::Scripts::Runtime::UI
