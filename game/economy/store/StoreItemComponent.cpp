/*
 * Fills one store cell from an item and switches its overlay, selection frame, highlight and
 * unlock effect on and off. Init comes first: it stores the item and the click action and sets the
 * cell's starting look, which the other methods then change piece by piece. They touch only the
 * visuals and the cell's own flags, never the item's opened state. Object references are checked
 * before use, so a cell lacking one of these parts still works.
 */
#include "game/economy/store/StoreItemComponent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/economy/items/Item.h"

namespace Game::Scripts::Runtime::Store {

void StoreItemComponent::Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void StoreItemComponent::Init(Items::Item* item, ClickAction onClick) {
    _item = item;
    _onClick = std::move(onClick);
    if (engine::ui::Image* icon = _itemImage.Get()) icon->SetSprite(item ? item->GetIcon() : nullptr);
    if (engine::ui::Image* h = _highLighted.Get()) Show(&h->gameObject(), false);
    if (engine::ui::RectTransform* s = _itemSelect.Get()) Show(&s->gameObject(), false);
    // A null item counts as not closed, so an empty cell shows neither icon nor locked overlay.
    const bool closed = item && !item->opened;
    if (engine::ui::RectTransform* l = _itemLocked.Get()) Show(&l->gameObject(), closed);
    // The item's own lock picture wins; the cell's default fills in when it has none. The
    // highlight sprite below follows the same rule.
    if (engine::ui::Image* lock = _lockImage.Get())
        lock->SetSprite(item && item->StoreLockedItem() ? item->StoreLockedItem()
                                                        : _defaultLockedSprite.Get());
    if (engine::ui::Image* h = _highLighted.Get())
        h->SetSprite(item && item->StoreLockedHighlightedItem() ? item->StoreLockedHighlightedItem()
                                                                : _defaultLockedHighlightSprite.Get());
}

void StoreItemComponent::Select() {
    _isSelected = true;
    if (engine::ui::RectTransform* s = _itemSelect.Get()) Show(&s->gameObject(), true);
}

void StoreItemComponent::Deselect() {
    _isSelected = false;
    if (engine::ui::RectTransform* s = _itemSelect.Get()) Show(&s->gameObject(), false);
}

void StoreItemComponent::Unlock() {
    if (engine::ui::Image* h = _highLighted.Get()) Show(&h->gameObject(), false);
    if (engine::ui::RectTransform* l = _itemLocked.Get()) Show(&l->gameObject(), false);
    Show(_unlockEffect.Get(), true);
}

// Reads the object's own active flag, so it can be true while a parent is hidden.
bool StoreItemComponent::Highlighted() const {
    const engine::ui::Image* h = _highLighted.Get();
    return h && h->gameObject().ActiveSelf();
}

void StoreItemComponent::HighLight(float seconds) {
    // An older timer left running would end the new highlight early: with 1 s calls at 0 s and 0.5
    // s, it would go dark at 1 s instead of 1.5 s.
    StopRoutine(_highlight);
    if (engine::ui::Image* h = _highLighted.Get()) Show(&h->gameObject(), true);
    if (gameObject().ActiveInHierarchy()) _highlight = StartRoutine(HideHighlightAfter(seconds));
}

engine::Routine StoreItemComponent::HideHighlightAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (engine::ui::Image* h = _highLighted.Get()) Show(&h->gameObject(), false);
}

void StoreItemComponent::OnClickedInvoke() {
    // Passing the cell itself lets one handler serve many cells.
    if (_onClick) _onClick(*this);
}

} // namespace Game::Scripts::Runtime::Store

namespace St = Game::Scripts::Runtime::Store;

QUORVEL_TYPE_NAMED(St::StoreItemComponent, "StoreItemComponent") {
    type.Base<engine::Behaviour>()
        .Field<&St::StoreItemComponent::_itemImage>("_itemImage")
        .Field<&St::StoreItemComponent::_lockImage>("_lockImage")
        .Field<&St::StoreItemComponent::_itemSelect>("_itemSelect")
        .Field<&St::StoreItemComponent::_itemLocked>("_itemLocked")
        .Field<&St::StoreItemComponent::_highLighted>("_highLighted")
        .Field<&St::StoreItemComponent::_unlockEffect>("_unlockEffect")
        .Field<&St::StoreItemComponent::_defaultLockedSprite>("_defaultLockedSprite")
        .Field<&St::StoreItemComponent::_defaultLockedHighlightSprite>("_defaultLockedHighlightSprite")
        .Method<&St::StoreItemComponent::OnClickedInvoke>("OnClickedInvoke");
}
