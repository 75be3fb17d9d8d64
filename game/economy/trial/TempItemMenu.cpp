/*
 * Asks the manager for an item each time the menu opens, shows its icon, and equips it when the ad
 * button's reward callback fires. The offered item is held in _item from OnOpen until it is
 * equipped or the menu opens again.
 */
#include "game/economy/trial/TempItemMenu.h"

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/economy/items/Item.h"
#include "game/economy/trial/TempItemManager.h"
#include "game/integrations/RewardAdButton.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"

namespace Game::Scripts::Runtime::UI {

void TempItemMenu::Awake() {
    Menu::Awake();
    // The callback may run after the menu is gone, so it holds a Ref and checks it rather than
    // using a raw this.
    engine::Ref<TempItemMenu> self(this);
    if (auto* ad = _adButton.Get())
        ad->SetRewardAdCallback(AD_PLACEMENT, [self] {
            if (TempItemMenu* menu = self.Get()) menu->EquipTempWeapon();
        });
}

void TempItemMenu::OnOpen() {
    _item = {};
    const quorvel::Runtime::IntObject* level = _levelNumber.Get();
    Observers::TempItemManager* manager = _tempWeaponManager.Get();
    Items::Item* item = nullptr;
    // The order matters: a successful RequestItem uses up the offer for this level, so the minimum
    // level is tested first.
    if (!level || level->Value() < _minLevel || !manager || !manager->RequestItem(item) || !item) {
        Close();
        return;
    }
    _item = engine::Ref<Items::Item>(item);
    if (auto* image = _weaponImage.Get()) image->SetSprite(item->GetIcon());
}

void TempItemMenu::EquipTempWeapon() {
    Items::Item* item = _item.Get();
    if (!item) return;
    if (auto* inventory = _inventorySave.Get()) inventory->RequestItemChange(item, true);
    // Cleared so that a second call finds no item and does nothing.
    _item = {};
    Close();
}

} // namespace Game::Scripts::Runtime::UI

namespace GUI = Game::Scripts::Runtime::UI;

QUORVEL_TYPE_NAMED(GUI::TempItemMenu, "TempItemMenu") {
    type.Base<quorvel::Runtime::UI::Menu>()
        .Field<&GUI::TempItemMenu::_weaponImage>("_weaponImage")
        .Field<&GUI::TempItemMenu::_adButton>("_adButton")
        .Field<&GUI::TempItemMenu::_tempWeaponManager>("_tempWeaponManager")
        .Field<&GUI::TempItemMenu::_inventorySave>("_inventorySave")
        .Field<&GUI::TempItemMenu::_levelNumber>("_levelNumber")
        .Field<&GUI::TempItemMenu::_minLevel>("_minLevel")
        .Method<&GUI::TempItemMenu::EquipTempWeapon>("EquipTempWeapon");
}
