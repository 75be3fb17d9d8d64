/*
 * Runs the two kinds of chest: one pays coins, the other gives a store item. Showing a chest turns
 * on its root, sets the lid from the locked flag and fires "begin"; unlocking hands out the
 * reward, clears the flag, lifts the lid and fires "open". A tap merely calls onClicked, so
 * opening is up to whoever set that callback. The store chest draws its item on the first call
 * that needs it and keeps it, while the last offer is shared by store chests through one
 * engine-local reference.
 */
#include "game/economy/chests/ChestItem.h"

#include "engine/animation/Animator.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "foundation/extensions/CollectionExt.h"
#include "game/economy/items/Item.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"

namespace Game::LumoraStore::Chest {

using Game::Scripts::Runtime::Items::Item;

namespace {
// Kept outside the chests because it has to outlive them: a new chest compares its draw with what
// an earlier one offered.
engine::EngineLocal<engine::Ref<Item>>& LastSelected() {
    static engine::EngineLocal<engine::Ref<Item>> last;
    return last;
}
} // namespace

engine::ui::Sprite* ChestItem::Sprite() const {
    return _sprite.Get();
}

void ChestItem::Unlock() {
    _locked = false;
    ShowLid(false);
}

void ChestItem::InvokeOnClick() {
    if (onClicked) onClicked(*this);
}

void ChestItem::ShowLid(bool on) {
    if (engine::GameObject* lid = _lid.Get()) lid->SetActive(on);
}

void ChestItem::Trigger(const engine::Ref<engine::Animator>& animator, const char* name) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(name);
}

void ChestItem::RegisterFields(engine::TypeInfo& type) {
    type.Base<engine::Behaviour>()
        .Field<&ChestItem::_cost>("_cost")
        .Field<&ChestItem::_sprite>("_sprite")
        .Field<&ChestItem::_locked>("_locked")
        .Field<&ChestItem::_lid>("_lid")
        .Method<&ChestItem::OnClick>("OnClick");
}

void ChestCurrencyItem::Show() {
    // The cost is the prize, not a price: Unlock adds this same number to the currency.
    if (auto* t = _text.Get()) t->SetText(std::to_string(_cost));
    if (auto* root = _rootObject.Get()) root->SetActive(true);
    ShowLid(_locked);
    Trigger(_animator, "begin");
}

void ChestCurrencyItem::Hide() {
    if (auto* root = _rootObject.Get()) root->SetActive(false);
}

// Pays on each call without looking at the lock, so call it once per chest. With 120 coins and a
// cost of 50 the balance becomes 170.
void ChestCurrencyItem::Unlock() {
    // The qualified name runs the base step; a plain Unlock() would call this override again
    // without end.
    ChestItem::Unlock();
    Trigger(_animator, "open");
    if (auto* coins = _currency.Get()) coins->SetValue(coins->Value() + _cost);
    if (auto* sound = _coinSound.Get(); sound && _cost > 0) sound->Invoke();
}

Item* ChestStoreItem::LastSelectedItem() {
    return LastSelected().Get().Get();
}

Item* ChestStoreItem::Offered() const {
    EnsureOffer();
    return _item.Get();
}

Item* ChestStoreItem::DrawClosedItem() const {
    auto* save = _itemsSave.Get();
    if (!save) return nullptr;
    std::vector<Item*> closed = save->GetClosedItems();
    if (closed.empty()) return nullptr;
    return quorvel::Extensions::CollectionExt::GetRandom(closed);
}

void ChestStoreItem::OnEnable() {
    EnsureOffer();
}

// Const, with mutable fields behind it, because Sprite() and Offered() are const and may be the
// first to need the offer.
void ChestStoreItem::EnsureOffer() const {
    if (_drawn) return;
    // Set before the draw, so a draw that finds nothing is final too: this chest stays without an
    // item even if one could be drawn later.
    _drawn = true;
    Item* item = DrawClosedItem();
    // One more draw when it repeats the last offer; it may still be the same item.
    if (item && item == LastSelectedItem()) item = DrawClosedItem();
    // An empty draw leaves the last offer as it was, for the next chest to compare with.
    if (!item) return;
    LastSelected().Get() = engine::Ref<Item>(item);
    _item = engine::Ref<Item>(item);
    if (auto* preview = _preview.Get()) preview->SetSprite(item->GetIcon());
}

// Asking for the picture fixes the offer, so a picture taken before the chest is shown matches the
// item Unlock gives.
engine::ui::Sprite* ChestStoreItem::Sprite() const {
    EnsureOffer();
    const Item* item = _item.Get();
    return item ? item->GetIcon() : nullptr;
}

void ChestStoreItem::Show() {
    if (auto* root = _rootObject.Get()) root->SetActive(true);
    ShowLid(_locked);
    Trigger(_animator, "begin");
}

void ChestStoreItem::Hide() {
    if (auto* root = _rootObject.Get()) root->SetActive(false);
}

// Scans the save instead of drawing, so asking changes neither this chest's offer nor the last
// one.
bool ChestStoreItem::IsAvailable() const {
    const auto* save = _itemsSave.Get();
    if (!save) return false;
    for (const auto& item : save->Items())
        if (item.Get() && !item->opened) return true;
    return false;
}

void ChestStoreItem::Unlock() {
    // A chest unlocked before it was enabled or pictured still gets its item here.
    EnsureOffer();
    if (Item* item = _item.Get()) {
        item->opened = true;
        if (auto* inventory = _inventorySave.Get()) inventory->RequestItemChange(item, false);
    }
    ChestItem::Unlock();
    Trigger(_animator, "open");
}

} // namespace Game::LumoraStore::Chest

namespace C = Game::LumoraStore::Chest;

// Registration goes through a static member because these fields are protected and ChestItem,
// unlike the two chests below, does not declare QUORVEL_REFLECTED.
QUORVEL_TYPE_NAMED(C::ChestItem, "ChestItem") {
    C::ChestItem::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(C::ChestCurrencyItem, "ChestCurrencyItem") {
    type.Base<C::ChestItem>()
        .Field<&C::ChestCurrencyItem::_animator>("_animator")
        .Field<&C::ChestCurrencyItem::_rootObject>("_rootObject")
        .Field<&C::ChestCurrencyItem::_text>("_text")
        .Field<&C::ChestCurrencyItem::_currency>("_currency")
        .Field<&C::ChestCurrencyItem::_coinSound>("_coinSound");
}
QUORVEL_TYPE_NAMED(C::ChestStoreItem, "ChestStoreItem") {
    type.Base<C::ChestItem>()
        .Field<&C::ChestStoreItem::_itemsSave>("_itemsSave")
        .Field<&C::ChestStoreItem::_inventorySave>("_inventorySave")
        .Field<&C::ChestStoreItem::_preview>("_preview")
        .Field<&C::ChestStoreItem::_animator>("_animator")
        .Field<&C::ChestStoreItem::_rootObject>("_rootObject")
        .Field<&C::ChestStoreItem::_item>("_item");
}
