/*
 * Keeps the list of store items and moves their opened flags to and from records keyed by GUID.
 * Register builds that list first, because loading, saving and lookups all work on it. The items
 * themselves hold the live flag, while _runtimeData holds the records last loaded or written.
 * RestoreMissingItems compares those records with today's items, so it depends on a load having
 * filled them.
 */
#include "game/saving/ItemsSave.h"

#include "engine/core/Log.h"
#include "foundation/assets/MissingReferenceError.h"
#include "game/economy/items/StorePageSettings.h"
#include "saving/SaveSystem.h"
#include "saving/StoredValue.h"

#include <algorithm>
#include <climits>
#include <set>

namespace Game::Scripts::Runtime::Saving {

using quorvel::Runtime::Saving::Entry;
using quorvel::Runtime::Saving::SaveError;
using quorvel::Runtime::Saving::StoredValueAs;

namespace {
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
} // namespace

bool ItemsSave::Register(quorvel::Runtime::Saving::SaveSystem& system) {
    Store::StorePageSettings* settings = _storeSettings.Get();
    if (!settings)
        throw quorvel::Runtime::MissingReferenceError("The items save " + Name() + " has no store settings");
    // Cleared first so that registering again rebuilds the list instead of reporting every item as
    // its own duplicate.
    _items.clear();
    _itemsDictionary.clear();
    for (const Store::StorePage& page : settings->StorePages())
        for (const auto& item : page.Items()) {
            if (!item)
                throw quorvel::Runtime::MissingReferenceError("A store page of " + settings->Name() +
                                                              " lists a missing item");
            const std::string guid = item->GetGUID();
            // emplace leaves an existing entry alone, so on a clash the iterator still points to
            // the first holder of the GUID and the error can name both items.
            auto [at, added] = _itemsDictionary.emplace(guid, item);
            if (!added)
                throw SaveError("The items " + at->second->Name() + " and " + item->Name() +
                                " share the GUID " + guid + "; every item needs its own");
            // The vector keeps the store's order, which decides what GetFirstItemOfType returns;
            // the unordered map has no such order.
            _items.push_back(item);
        }
    // The base call comes last, when the list that LoadDefault and Deserialize walk is complete.
    return AdaptableSave::Register(system);
}

void ItemsSave::CopyFrom(Items::Item& item, const ItemSave& record) const {
    item.opened = record.opened;
    Log(std::string("opened: ") + TrueFalse(item.opened));
}

void ItemsSave::LoadDefault() {
    for (auto& item : _items) {
        item->opened = _openAllItemsByDefault;
        Log(std::string("opened: ") + TrueFalse(item->opened));
    }
}

std::vector<Entry> ItemsSave::Serialize() {
    _runtimeData.Clear();
    for (auto& item : _items)
        _runtimeData.Add(item->GetGUID(), ItemSave{{}, item->opened});
    return _runtimeData.ToSave();
}

void ItemsSave::Deserialize(const std::vector<Entry>& entries) {
    _runtimeData.FromSave(entries);
    // Every value is read before any item changes, so a bad file leaves ownership as it was.
    for (const Entry& e : entries)
        StoredValueAs<ItemSave>(e.value, e.key);
    _file = entries;
    for (auto& item : _items) {
        const std::string guid = item->GetGUID();
        if (const std::any* stored = _runtimeData.Find(guid)) {
            Log("Item " + item->Name() + " with id " + guid + " found in save.");
            // The cast cannot meet another type here, because the loop above has already read
            // every value as an ItemSave.
            CopyFrom(*item, std::any_cast<const ItemSave&>(*stored));
        } else {
            Log("Item " + item->Name() + " with id " + guid + " NOT FOUND, loading default.");
            // A fresh record has opened false, so an item unknown to the file ends up closed.
            // _openAllItemsByDefault counts only in LoadDefault.
            CopyFrom(*item, ItemSave{});
        }
    }
}

std::vector<Items::Item*> ItemsSave::GetClosedItems() const {
    std::vector<Items::Item*> closed;
    for (auto& item : _items)
        if (!item->opened) closed.push_back(item.Get());
    return closed;
}

bool ItemsSave::TryRetriveItemFromGUID(const std::string& guid, Items::Item*& item) const {
    auto found = _itemsDictionary.find(guid);
    // The output is written in both cases, so a failed lookup clears whatever the caller had in
    // it.
    item = found == _itemsDictionary.end() ? nullptr : found->second.Get();
    return item != nullptr;
}

std::vector<Items::Item*> ItemsSave::RestoreMissingItems(int itemsCountOffset) {
    std::set<std::string> owned;
    // Must run before the next Serialize, which refills _runtimeData from today's items and so
    // drops the records of those that are gone.
    for (const Entry& e : _runtimeData.ToSave()) {
        if (_itemsDictionary.count(e.key)) continue;
        Log("Item with GUID " + e.key + " is missing.");
        const ItemSave* record = std::any_cast<ItemSave>(&e.value);
        if (record && record->opened) {
            Log("But it opened in save, so adding it to restore list.");
            owned.insert(e.key);
        }
    }
    // Widened to a signed type before adding, since a negative offset on an unsigned size would
    // wrap. Three lost items with offset -2 give 1; one lost item gives -1, which the clamp turns
    // into 0.
    const long long wanted = static_cast<long long>(owned.size()) + itemsCountOffset;
    const int count = static_cast<int>(std::clamp<long long>(wanted, 0, INT_MAX));
    Log("Restore list count: " + std::to_string(count));

    // A fresh random GUID per closed item is its sort key: a shuffle that needs no generator here.
    std::vector<std::pair<std::string, Items::Item*>> shuffled;
    for (Items::Item* item : GetClosedItems())
        shuffled.emplace_back(quorvel::Runtime::SaveID::NewGUID(), item);
    std::stable_sort(shuffled.begin(), shuffled.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<Items::Item*> restored;
    // Ends at the shorter of the two limits, so with fewer closed items than wanted all of them
    // are opened.
    for (size_t i = 0; i < shuffled.size() && static_cast<long long>(i) < count; ++i) {
        Items::Item* item = shuffled[i].second;
        Log("Item " + item->Name() + " restored.");
        item->opened = true;
        restored.push_back(item);
    }
    return restored;
}

void ItemsSave::OpenAllItems() {
    for (auto& item : _items)
        item->opened = true;
    // Without a save system the items are still open in memory, but nothing is written here.
    if (quorvel::Runtime::Saving::SaveSystem* system = GetSaveSystem()) system->SaveAll();
}

void ItemsSave::SetStoreSettings(Store::StorePageSettings* settings) {
    // Takes effect at the next Register, which is where the pages are read.
    _storeSettings = settings;
}

void ItemsSave::Log(const std::string& message) const {
    engine::Log::Info(message, this);
}

} // namespace Game::Scripts::Runtime::Saving
