// Content registrations of the item assets and the store's page list.
#include "engine/assets/Prefab.h"
#include "engine/render/Material.h"
#include "engine/ui/Sprite.h"
#include "game/economy/items/Skin.h"
#include "game/economy/items/StorePageSettings.h"
#include "game/economy/items/Weapon.h"

namespace I = Game::Scripts::Runtime::Items;
namespace St = Game::Scripts::Runtime::Store;

// The fields shared by store items are registered here once; the Weapon and Skin blocks name this
// type as their base and list only what they add. The opened flag that the gift and the shop badge
// read is not among these fields.
QUORVEL_TYPE_NAMED(I::Item, "Item") {
    type.Base<engine::Asset>()
        .Field<&I::Item::_saveId>("_saveId")
        .Field<&I::Item::_icon>("_icon")
        .Field<&I::Item::_storeLockedItem>("_storeLockedItem")
        .Field<&I::Item::_storeLockedHighlightedItem>("_storeLockedHighlightedItem");
}
QUORVEL_TYPE_NAMED(I::Weapon, "Weapon") {
    type.Base<I::Item>().Field<&I::Weapon::_weaponComponent>("_weaponComponent");
}
QUORVEL_TYPE_NAMED(I::BodypartDecoration, "BodypartDecoration") {
    type.Field<&I::BodypartDecoration::enabled>("enabled")
        .Field<&I::BodypartDecoration::bone>("bone")
        .Field<&I::BodypartDecoration::decoration>("decoration")
        .Field<&I::BodypartDecoration::localPosition>("localPosition")
        .Field<&I::BodypartDecoration::localRotation>("localRotation");
}
// _decorationsDictionary is left out because it is derived data: OnAfterDeserialize rebuilds it
// from _decorations after loading.
QUORVEL_TYPE_NAMED(I::Skin, "Skin") {
    type.Base<I::Item>()
        .Field<&I::Skin::_mainMaterial>("_mainMaterial")
        .Field<&I::Skin::_decorations>("_decorations");
}
// Walks the pages in order and skips unset references. Nothing removes repeats, so an item listed
// on two pages comes back twice.
std::vector<I::Item*> St::StorePageSettings::GetAllItems() const {
    std::vector<I::Item*> out;
    for (const StorePage& page : _storePages)
        for (const auto& item : page.Items())
            if (I::Item* i = item.Get()) out.push_back(i);
    return out;
}

// An index past the last page gives an empty list. Unset references are dropped, so a position in
// the result can differ from the position in Items(): a page of A, unset, B returns A, B, with B
// at 1 instead of 2.
std::vector<I::Item*> St::StorePageSettings::GetPageItems(size_t pageIndex) const {
    std::vector<I::Item*> out;
    if (pageIndex >= _storePages.size()) return out;
    for (const auto& item : _storePages[pageIndex].Items())
        if (I::Item* i = item.Get()) out.push_back(i);
    return out;
}

QUORVEL_TYPE_NAMED(St::StorePage, "StorePage") {
    type.Field<&St::StorePage::_storePage>("_storePage")
        .Field<&St::StorePage::_pageType>("_pageType")
        .Field<&St::StorePage::_items>("_items");
}
QUORVEL_TYPE_NAMED(St::StorePageSettings, "StorePageSettings") {
    type.Base<engine::Asset>().Field<&St::StorePageSettings::_storePages>("_storePages");
}
