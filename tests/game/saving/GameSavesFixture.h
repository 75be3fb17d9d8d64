// The game's four saves over a small store (two pages: weapons, then skins) and two stats, in a
// save system over a private data folder.
#pragma once

#include "tests/support/SaveFixture.h"

#include "game/economy/items/Skin.h"
#include "game/economy/items/StorePageSettings.h"
#include "game/economy/items/Weapon.h"
#include "game/economy/stats/Stat.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"
#include "game/saving/RoomsSave.h"
#include "game/saving/StatsSave.h"

namespace gamesaves {

using namespace savetest;
using namespace Game::Scripts::Runtime;
using Game::Scripts::Runtime::Characters::Stats::Stat;
using Game::Scripts::Runtime::Characters::Stats::StatsSave;
using Game::Scripts::Runtime::Saving::InventorySave;
using Game::Scripts::Runtime::Saving::ItemsSave;
using Game::Scripts::Runtime::Saving::RoomsSave;

// A GUID that tells its kind by the first character and its index by the last: Guid('a', 2) is
// a0000000-0000-4000-8000-000000000002. The index must be from 0 to 9, as a second digit would
// make the text too long.
inline std::string Guid(char tag, int n) {
    std::string g = "00000000-0000-4000-8000-00000000000" + std::to_string(n);
    g[0] = tag;
    return g;
}

// The id is set straight after creation, before the object is handed to a store or save that looks
// it up by GUID.
template <typename T> std::unique_ptr<T> MakeWithGuid(const std::string& name, const std::string& guid) {
    auto made = Make<T>(name);
    made->SetSaveID(Id(guid));
    return made;
}

// The fixture owns every item, stat and save, and the store and saves refer to them by plain
// pointer. Those pointers stay good for the whole test because all of the objects are members. By
// default there are three weapons and three skins, all with distinct GUIDs.
struct GameSavesFixture : SaveFixture {
    std::vector<std::unique_ptr<Items::Weapon>> weapons;
    std::vector<std::unique_ptr<Items::Skin>> skins;
    std::unique_ptr<Store::StorePageSettings> store = Make<Store::StorePageSettings>("Store");
    std::unique_ptr<ItemsSave> items = MakeWithGuid<ItemsSave>("ItemsSave", "items");
    std::unique_ptr<InventorySave> inventory = MakeWithGuid<InventorySave>("InventorySave", "inventory");
    std::unique_ptr<Stat> health = MakeWithGuid<Stat>("Health", Guid('5', 1));
    std::unique_ptr<Stat> damage = MakeWithGuid<Stat>("Damage", Guid('5', 2));
    std::unique_ptr<StatsSave> stats = MakeWithGuid<StatsSave>("StatsSave", "stats");
    std::unique_ptr<RoomsSave> rooms = MakeWithGuid<RoomsSave>("RoomsSave", "rooms");

    // Neither count may exceed 10, because the index goes into Guid as one digit. Tests that
    // expect an item to be equipped on a first start need at least one of each.
    explicit GameSavesFixture(int weaponCount = 3, int skinCount = 3) {
        Store::StorePage weaponPage, skinPage;
        weaponPage._pageType = "weapons";
        skinPage._pageType = "skins";
        for (int i = 0; i < weaponCount; ++i) {
            weapons.push_back(MakeWithGuid<Items::Weapon>("Weapon" + std::to_string(i), Guid('a', i)));
            weaponPage._items.emplace_back(weapons.back().get());
        }
        for (int i = 0; i < skinCount; ++i) {
            skins.push_back(MakeWithGuid<Items::Skin>("Skin" + std::to_string(i), Guid('b', i)));
            skinPage._items.emplace_back(skins.back().get());
        }
        // The braced list copies the pages, so both must be filled by this point; items added to
        // the local pages later would not reach the store.
        store->SetStorePages({weaponPage, skinPage});
        items->SetStoreSettings(store.get());
        inventory->SetItemsSave(items.get());
        // These are the entry keys of the inventory file, in the order skin, weapon, gift. The
        // tests write the same keys by hand.
        inventory->SetKeys("skin", "weapon", "gift");
        stats->SetStats({health.get(), damage.get()});
        system->SetLogEvents(false);
    }

    // The items come before the inventory, which refuses to initialize in the other order. Kept
    // out of the constructor so that a test can register a list of its own.
    void UseGameSaves() { system->SetSaves({items.get(), inventory.get(), stats.get(), rooms.get()}); }

    // Weapons first, then skins, the order of the store's pages. The interop test builds its
    // expected listing of the items file from this order.
    std::vector<Items::Item*> AllItems() const {
        std::vector<Items::Item*> all;
        for (auto& w : weapons)
            all.push_back(w.get());
        for (auto& s : skins)
            all.push_back(s.get());
        return all;
    }
    int OpenedCount() const {
        int n = 0;
        for (Items::Item* item : AllItems())
            n += item->opened ? 1 : 0;
        return n;
    }
};

} // namespace gamesaves
