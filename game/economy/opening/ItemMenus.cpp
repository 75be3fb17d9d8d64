/*
 * Runs the gift screens by switching game objects on and off, with the work started in each menu's
 * OnEnable. ItemGiftMenu closes its group, then opens the progress menu, and the open menu as well
 * once progress reaches 1, or goes straight to the next menu. The menus read their progress from
 * ItemOpener, so it must be worked out before they are activated. In the open menu the bar, the
 * shake and the unwrapping follow each other through tween completion callbacks. Taking or
 * declining the gift both lead to the next menu.
 */
#include "game/economy/opening/ItemMenus.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "foundation/extensions/RoutineExt.h"
#include "game/economy/items/Item.h"
#include "game/economy/opening/ItemOpener.h"
#include "game/integrations/RewardAdButton.h"

#include <cmath>

namespace Game::Scripts::Runtime::Items {

void OpenMenu(engine::GameObject* menu) {
    if (menu) menu->SetActive(true);
}

// A null item leaves the icon as it was.
void ItemGiftMenu::SetItem(Item* item) {
    if (_skinIcon && item) _skinIcon->SetSprite(item->GetIcon());
}

void ItemGiftMenu::OnEnable() {
    // The group is closed before anything is chosen, so a menu in it that was left open is
    // activated afresh below and its OnEnable runs again.
    if (engine::GameObject* group = _menuGroup.Get())
        for (size_t i = 0; i < group->transform().ChildCount(); ++i)
            group->transform().GetChild(i).gameObject().SetActive(false);
    ItemOpener* opener = _itemOpener.Get();
    // NO_PROGRESS marks a bonus level or a count beyond the last milestone; the gift is then
    // skipped even if one is chosen.
    if (opener && opener->HasItem() && opener->openingProgress != ItemOpener::NO_PROGRESS) {
        SetItem(opener->OpeningItem());
        if (_progressMenu) _progressMenu->gameObject().SetActive(true);
        // Progress is clamped to 1 and reaches it exactly on a milestone: with a first milestone
        // of 3, the third completed level gives 3 / 3. The open menu then opens in addition to the
        // progress menu.
        if (opener->openingProgress >= 1.0f && _openMenu) _openMenu->gameObject().SetActive(true);
        return;
    }
    OpenMenu(_nextMenu.Get());
}

void ItemProgressMenu::OnEnable() {
    engine::ui::Slider* bar = _bar.Get();
    ItemOpener* opener = _itemOpener.Get();
    if (!bar || !opener) return;
    bar->SetValue(opener->lastOpeningProgress);
    // A completed gift starts the bar again from empty.
    if (std::fabs(opener->openingProgress - 1.0f) < 0.01f) {
        bar->SetValue(0.0f);
        return;
    }
    engine::Ref<engine::ui::Slider> target(bar);
    // Fills from the previous level's progress to the current one. With milestones 3 and 6 and 4
    // levels completed, the bar runs from 0 to about 0.33.
    engine::Tweens::Value(*bar, opener->lastOpeningProgress, opener->openingProgress, BAR_FILL_SECONDS,
                          [target](float v) {
                              if (target) target->SetValue(v);
                          });
}

void ItemProgressMenu::OnDisable() {
    // Stops a fill still under way, so it cannot keep writing to the bar after the menu closes or
    // compete with the fill of the next opening.
    if (_bar) engine::Tweens::Cancel(*_bar.Get());
}

void ItemOpenMenu::Awake() {
    engine::Ref<ItemOpenMenu> self(this);
    if (_adButton)
        _adButton->SetRewardAdCallback(AD_PLACEMENT, [self] {
            if (self) self->OpenItem();
        });
}

void ItemOpenMenu::OnEnable() {
    if (_nButton) {
        // The decline button stays hidden for _nButtonDelay seconds, 2 by default, so at first
        // only the video offer is there to press.
        _nButton->SetActive(false);
        engine::Ref<engine::GameObject> decline = _nButton;
        quorvel::Extensions::RoutineExt::WaitForSeconds(*this, _nButtonDelay, [decline] {
            if (decline) decline->SetActive(true);
        });
    }
    ItemOpener* opener = _itemOpener.Get();
    engine::GameObject* gift = _giftIcon.Get();
    engine::GameObject* item = _itemIcon.Get();
    // Undoes the end state of an earlier unwrapping, which leaves the gift at scale 0 and the item
    // at scale 1.
    if (item) item->transform().SetLocalScale(engine::Vector3(0, 0, 0));
    if (gift) gift->transform().SetLocalScale(engine::Vector3(1, 1, 1));
    if (_particle) _particle->SetActive(false);
    // The resets above have already run, so without these references the menu shows the wrapped
    // gift with no animation.
    if (!opener || !_progressBar || !gift) return;

    engine::Ref<engine::ui::Slider> bar = _progressBar;
    engine::Ref<ItemOpenMenu> self(this);
    engine::Tweens::Value(*bar.Get(), opener->lastOpeningProgress, opener->openingProgress, _barFillDur,
                          [bar](float v) {
                              if (bar) bar->SetValue(v);
                          })
        .SetOnComplete([self] {
            // The callbacks run later, so each one tests its reference again before using the menu
            // or its icon.
            if (!self || !self->_giftIcon) return;
            engine::Tween shake =
                engine::Tweens::RotateZ(*self->_giftIcon.Get(), self->_shakeAmp, self->_shakeDur);
            // A curve without keys is not applied, and the shake keeps the tween's own easing.
            if (self->_shakeCurve.Length() > 0) shake.SetEase(self->_shakeCurve);
            shake.SetOnComplete([self] {
                if (self) self->ScaleOutGift();
            });
        });
}

// The item waits for half of the gift's shrinking time. With the defaults it starts at 0.2 s and
// takes 0.2 s, so it reaches full size at 0.4 s, just as the gift disappears.
void ItemOpenMenu::ScaleOutGift() {
    if (!_giftIcon) return;
    engine::Tweens::Scale(*_giftIcon.Get(), engine::Vector3(0, 0, 0), _giftScaleOutDur)
        .SetEase(engine::Ease::InQuad);
    if (_particle) _particle->SetActive(true);
    if (_itemIcon)
        engine::Tweens::Scale(*_itemIcon.Get(), engine::Vector3(1, 1, 1), _itemScaleInDur)
            .SetDelay(_giftScaleOutDur * 0.5f)
            .SetEase(engine::Ease::Spring);
}

// These are the three objects the menu's tweens run on; the gift icon carries both the shake and
// the shrinking.
void ItemOpenMenu::OnDisable() {
    if (_progressBar) engine::Tweens::Cancel(*_progressBar.Get());
    if (_giftIcon) engine::Tweens::Cancel(*_giftIcon.Get());
    if (_itemIcon) engine::Tweens::Cancel(*_itemIcon.Get());
}

void ItemOpenMenu::OpenItem() {
    if (_itemOpener) _itemOpener->OpenItem();
    OpenMenu(_nextMenu.Get());
}

void ItemOpenMenu::NoThanksCallback() {
    // Only the choice is cleared. The item's opened flag is not touched, and with no current gift
    // SelectItem draws again at the next cleared level.
    if (_itemOpener) _itemOpener->SetOpeningItem(nullptr);
    OpenMenu(_nextMenu.Get());
}

} // namespace Game::Scripts::Runtime::Items
