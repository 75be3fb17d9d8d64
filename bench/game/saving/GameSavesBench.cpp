// Writing and reading the items and inventory saves of a store of N items (half weapons, half
// skins) through the real save system and file layer; the item log lines are captured, not printed.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/economy/items/Skin.h"
#include "game/economy/items/StorePageSettings.h"
#include "game/economy/items/Weapon.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"
#include "saving/SaveSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace Game::Scripts::Runtime;
using quorvel::Runtime::SaveID;

namespace {

// The text goes straight into the id with no format check, so short readable ids such as "item-7"
// do; each one within a store has to differ.
SaveID Guid(const std::string& text) {
    SaveID id;
    id._GUID = text;
    return id;
}

// Member order matters here: pages holds raw pointers to the items, and the saves are handed
// pointers to pages and to each other. Being declared later, they are destroyed before what they
// point to, and the engine goes last.
struct Store {
    engine::Engine engine;
    engine::LogCapture quiet;
    // The process id keeps parallel runs apart, but two stores alive in one process would share
    // this folder, and the first destroyed would delete it for both.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quorvel-game-save-bench-" + std::to_string(::getpid()));
    std::vector<std::unique_ptr<Items::Item>> items;
    Game::Scripts::Runtime::Store::StorePageSettings pages;
    Saving::ItemsSave itemsSave;
    Saving::InventorySave inventory;
    quorvel::Runtime::Saving::SaveSystem system;

    explicit Store(int count) {
        engine::Application::SetPersistentDataPath(dir.string());
        Game::Scripts::Runtime::Store::StorePage weapons, skins;
        for (int i = 0; i < count; ++i) {
            // Even indexes become weapons and odd ones skins, and every third item starts opened:
            // a count of 25 gives 13 weapons, 12 skins and 9 opened items.
            std::unique_ptr<Items::Item> item;
            if (i % 2)
                item = std::make_unique<Items::Skin>();
            else
                item = std::make_unique<Items::Weapon>();
            item->SetName("Item" + std::to_string(i));
            item->SetSaveID(Guid("item-" + std::to_string(i)));
            item->opened = i % 3 == 0;
            (i % 2 ? skins : weapons)._items.emplace_back(item.get());
            // The move comes last because it leaves the local pointer null. The raw pointer
            // already in the page stays good, since growing the vector moves only the owning
            // pointers, not the items.
            items.push_back(std::move(item));
        }
        pages.SetStorePages({weapons, skins});
        itemsSave.SetSaveID(Guid("items"));
        itemsSave.SetStoreSettings(&pages);
        inventory.SetSaveID(Guid("inventory"));
        inventory.SetItemsSave(&itemsSave);
        inventory.SetKeys("skin", "weapon", "gift");
        system.SetLogEvents(false);
        system.SetSaves({&itemsSave, &inventory});
        system.Autosaving().onApplicationQuit = false;
        system.Initialize();
        // This first save puts files on disk, so the load benchmark has something to read from its
        // first pass.
        system.SaveAll();
    }
    ~Store() { std::filesystem::remove_all(dir); }
};

void BM_GameSavesSaveAll(benchmark::State& state) {
    Store store(static_cast<int>(state.range(0)));
    for (auto _ : state)
        store.system.SaveAll();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GameSavesSaveAll)->Arg(25)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_GameSavesLoadAll(benchmark::State& state) {
    Store store(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        store.system.LoadAll();
        // Emptying the captured log on every pass keeps its text from piling up over the
        // iterations.
        store.quiet.Clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GameSavesLoadAll)->Arg(25)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
