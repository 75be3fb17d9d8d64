/*
 * Runs the game's saves through a save system over real files and checks what the items, equipment
 * and stats hold after a load. Several tests write a file entry by entry, put the live objects
 * into a state the file contradicts, and then call LoadAll, so that a passing check can only be
 * the load's doing. The system loads its saves in list order, and the inventory relies on the
 * items having been loaded before it. Log captures are opened late where lines are counted, which
 * keeps the lines of the setup out.
 */
#include "GameSavesFixture.h"

#include "engine/nrbf/TypeRegistry.h"
#include "game/saving/SerializationBinder.h"

#include <fstream>

using namespace gamesaves;
using quorvel::Runtime::Saving::Entry;
using quorvel::Runtime::Saving::SaveCore;
using quorvel::Runtime::Saving::SerializationType;

namespace {

// Adds ways to put any bytes or entries in place of a save's file, including contents the save
// itself would not write.
struct GameSaves : GameSavesFixture {
    void WriteFile(const SaveableBase& save, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(SaveFolder());
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the next load sees the whole file.
        std::ofstream(FileOf(save), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void WriteEntries(const SaveableBase& save, const std::vector<Entry>& entries) {
        // Uses the same serializer as the saves, so the files differ from real ones in content and
        // not in format.
        WriteFile(save, SaveCore::Serialize(SerializationType::Binary, std::any(entries)));
    }
    static Entry Owned(const std::string& guid, bool opened = true) {
        return {guid, ItemsSave::ItemSave{{}, opened}};
    }
};

TEST_F(GameSaves, FirstStartClosesEveryItemThenOwnsAndEquipsTheFirstSkinAndWeapon) {
    engine::LogCapture log;
    UseGameSaves();
    system->Initialize();
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 6u + 1u); // "opened: False" per item, then the restore count
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "opened: False"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Restore list count: 0"));
    EXPECT_EQ(inventory->CurrentWeapon(), weapons[0].get());
    EXPECT_EQ(inventory->CurrentSkin(), skins[0].get());
    EXPECT_EQ(inventory->CurrentOpeningItem(), nullptr);
    // On a first start every item is closed and then one weapon and one skin are opened, so
    // exactly two of the six are owned.
    EXPECT_TRUE(weapons[0]->opened && skins[0]->opened);
    EXPECT_EQ(OpenedCount(), 2);
    EXPECT_EQ(health->Level(), 1);
}

// A round trip: state is saved, overwritten in memory, then loaded. One content object, the lamp,
// is left out of the file to show what an unknown piece gets.
TEST_F(GameSaves, OwnershipEquipmentGiftStatsAndRoomsComeBackFromTheirFiles) {
    struct Content : Game::Scripts::Runtime::Saving::ISavedContent {
        std::string guid;
        int progress = 0, loads = 0;
        std::string GetGUID() const override { return guid; }
        int CurrentProgress() const override { return progress; }
        void SetCurrentProgress(int p) override { progress = p; }
        void OnLoad() override { ++loads; }
    };
    Content wall, lamp;
    wall.guid = "wall";
    wall.progress = 3;
    lamp.guid = "lamp";
    UseGameSaves();
    system->Initialize();
    weapons[2]->opened = true;
    inventory->SetCurrentWeapon(weapons[2].get());
    // This skin is worn without being opened. After the load it is still worn, and the owned count
    // is three: the first weapon, the third weapon and the first skin.
    inventory->SetCurrentSkin(skins[1].get());
    inventory->SetCurrentOpeningItem(skins[2].get());
    damage->SetLevel(4);
    rooms->SaveDataFromContent({&wall});
    system->SaveAll();

    // Wipes the live state, so that nothing below can pass on values left over from before the
    // save.
    for (Items::Item* item : AllItems())
        item->opened = false;
    damage->SetLevel(1);
    wall.progress = 0;
    system->LoadAll();
    EXPECT_TRUE(weapons[0]->opened && weapons[2]->opened && skins[0]->opened);
    EXPECT_EQ(OpenedCount(), 3);
    EXPECT_EQ(inventory->CurrentWeapon(), weapons[2].get());
    EXPECT_EQ(inventory->CurrentSkin(), skins[1].get());
    EXPECT_EQ(inventory->CurrentOpeningItem(), skins[2].get());
    EXPECT_EQ(damage->Level(), 4);
    rooms->LoadDataToContent({&wall, &lamp});
    EXPECT_EQ(wall.progress, 3);
    EXPECT_EQ(lamp.progress, 0);
    // A piece the file does not know keeps its zero progress but is still told once that loading
    // is done.
    EXPECT_EQ(lamp.loads, 1);
}

// One file for the restore test. The expected count is the owned items that vanished less two, and
// not below zero: 3 gives 1, 1 gives 0 and 5 gives 3.
struct RestoreCase {
    const char* name;
    int ownedGone;  // owned items of the file the game no longer has
    int closedGone; // gone items the player never owned
    int count;      // the restore list count
};

TEST_F(GameSaves, OwnedItemsThatLeftTheGameAreMadeGoodTwoFewer) {
    const RestoreCase cases[] = {
        {"three owned gone: one restored", 3, 1, 1},
        {"one owned gone: clamped to none", 1, 0, 0},
        {"five owned gone", 5, 2, 3},
    };
    UseGameSaves();
    system->Initialize();
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first weapon and skin are still in the game and owned, so they account for two
        // opened items before anything is restored.
        std::vector<Entry> file = {Owned(weapons[0]->GetGUID()), Owned(skins[0]->GetGUID())};
        // The vanished items get GUIDs that no live item has, the owned ones first. In the first
        // case f0 to f2 are owned and f3 is not.
        for (int i = 0; i < c.ownedGone + c.closedGone; ++i)
            file.push_back(Owned(Guid('f', i), i < c.ownedGone));
        WriteEntries(*items, file);
        // The player holds the first weapon and skin, so a change of equipment after the load can
        // only come from a restored item.
        WriteEntries(*inventory, {{"weapon", weapons[0]->GetGUID()}, {"skin", skins[0]->GetGUID()}});
        // The case before may have opened restored items, which would otherwise carry over into
        // this count.
        for (Items::Item* item : AllItems())
            item->opened = false;
        engine::LogCapture log;
        system->LoadAll();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Item with GUID " + Guid('f', 0) + " is missing."));
        size_t ownedLines = 0;
        for (const auto& line : log.Lines())
            ownedLines += line.message == "But it opened in save, so adding it to restore list." ? 1 : 0;
        // Vanished items that were never owned are reported missing too, but get no restore line.
        EXPECT_EQ(ownedLines, static_cast<size_t>(c.ownedGone));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Restore list count: " + std::to_string(c.count)));
        // With five gone, three are restored and five of the six items end up open. Four closed
        // ones were available, so the store does not run out.
        EXPECT_EQ(OpenedCount(), 2 + c.count);
        // The first restored weapon and skin are what the player now holds and wears.
        bool weaponRestored = false, skinRestored = false;
        // Index 0 is skipped because the file already owned it. Which items are restored is left
        // open, so the test compares both ways: the equipment changed exactly when an item of that
        // kind was restored.
        for (size_t i = 1; i < weapons.size(); ++i)
            weaponRestored |= weapons[i]->opened;
        for (size_t i = 1; i < skins.size(); ++i)
            skinRestored |= skins[i]->opened;
        EXPECT_EQ(inventory->CurrentWeapon() != weapons[0].get(), weaponRestored);
        EXPECT_EQ(inventory->CurrentSkin() != skins[0].get(), skinRestored);
        EXPECT_TRUE(inventory->CurrentWeapon()->opened && inventory->CurrentSkin()->opened);
    }
}

TEST_F(GameSaves, ItemsAddedSinceTheFileStartClosedAndGoneEquipmentIsReplaced) {
    UseGameSaves();
    system->Initialize();
    WriteEntries(*items, {Owned(weapons[1]->GetGUID()), Owned(skins[2]->GetGUID())});
    WriteEntries(*inventory,
                 {{"skin", skins[2]->GetGUID()}, {"weapon", Guid('f', 1)}, {"gift", Guid('f', 2)}});
    // Everything is opened in memory first, so an item that ends closed was closed by the load.
    for (Items::Item* item : AllItems())
        item->opened = true;
    engine::LogCapture log;
    system->LoadAll();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "Item Weapon1 with id " + weapons[1]->GetGUID() + " found in save."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "Item Skin0 with id " + skins[0]->GetGUID() + " NOT FOUND, loading default."));
    EXPECT_FALSE(skins[0]->opened);
    EXPECT_EQ(inventory->CurrentSkin(), skins[2].get());
    // The vanished weapon gives way to the store's first, now owned; the vanished gift to none.
    EXPECT_EQ(inventory->CurrentWeapon(), weapons[0].get());
    EXPECT_TRUE(weapons[0]->opened);
    EXPECT_EQ(inventory->CurrentOpeningItem(), nullptr);
}

TEST_F(GameSaves, StatsTheFileDoesNotKnowOrRecordsWithoutALevelStartAtOne) {
    UseGameSaves();
    system->Initialize();
    WriteEntries(*stats, {{damage->GetGUID(), StatsSave::StatSave{{}, 5}}});
    // Level 7 is not in the file, so health must drop back to 1 and not keep its value in memory.
    health->SetLevel(7);
    system->LoadAll();
    EXPECT_EQ(damage->Level(), 5);
    EXPECT_EQ(health->Level(), 1);

    // A record written before the level was kept.
    engine::nrbf::Graph g;
    // The class is described with no members at all, so the reader finds no level and has to
    // supply the starting value of 1 itself.
    const auto oldStat = g.AddClass(
        {SaveCore::Registry().GameLibrary(), "Game.Scripts.Runtime.Characters.Stats.StatsSave+StatSave", {}});
    g.SetRoot(g.AddInstance(oldStat, {}));
    EXPECT_EQ(SaveCore::Registry().FromGraph<StatsSave::StatSave>(g).level, 1);
}

TEST_F(GameSaves, ABinderConversionReadsFilesOfAnOldLibraryName) {
    using namespace engine::nrbf;
    // A file of a build whose game library had another name.
    TypeRegistry old(RegistrySettings{"OldGame", "quorvel.Runtime"});
    old.Register<Entry>(
        {old.FrameworkLibrary(), "quorvel.Runtime.Saving.AdaptableSave+Entry"},
        {{"key", MemberType::String()}, {"value", MemberType::Object()}},
        [](const Entry& e, ClassWriter& w) {
            w.Set("key", e.key);
            w.Set("value", e.value);
        },
        [](const ClassReader&, Entry&) {}, TypeKind::ValueType);
    old.Register<ItemsSave::ItemSave>(
        {old.GameLibrary(), "Game.Scripts.Runtime.Saving.ItemsSave+ItemSave"},
        {{"opened", MemberType::Primitive(PrimitiveType::Boolean)}},
        [](const ItemsSave::ItemSave& s, ClassWriter& w) { w.Set("opened", s.opened); },
        [](const ClassReader&, ItemsSave::ItemSave&) {});
    // A file with one owned item, the third weapon, whose record names the OldGame library.
    const auto oldFile = old.Serialize(std::vector<Entry>{Owned(weapons[2]->GetGUID())});

    Game::Scripts::Runtime::Saving::SerializationBinder binder;
    // Conversions match library names exactly: the first one never applies.
    binder.Custom()._conversions = {
        {{"oldgame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"}, "Nowhere"},
        {{"Older", old.GameLibrary()}, SaveCore::Registry().GameLibrary()}};
    // The binder is shared by all saves through SaveCore while this one is a local, so it has to
    // be unset before the test ends.
    SaveCore::SetSerializationBinder(binder.Binder());
    system->SetSaves({items.get()});
    system->Initialize();
    // Replaces whatever stands at the save's path, so the next load meets the old library name.
    WriteFile(*items, oldFile);
    engine::LogCapture log;
    system->LoadAll();
    // Taken out before the second load, which must show that the old name is not understood
    // without it.
    SaveCore::SetSerializationBinder(nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info,
                     "Old assembly found: OldGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null for "
                     "type Game.Scripts.Runtime.Saving.ItemsSave+ItemSave. Replacing with " +
                         SaveCore::Registry().GameLibrary()));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_TRUE(weapons[2]->opened);

    // Without the binder the old name is unknown: the file is set aside and the items start closed.
    system->LoadAll();
    // The capture spans both loads. It held no error after the first, so this one belongs to the
    // second.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_FALSE(weapons[2]->opened);
}

// Each file is well formed but holds a value of a type its save does not use: a string for an
// item, an item record for a stat and a plain number for a room's progress.
TEST_F(GameSaves, AFileHoldingValuesOfTheWrongKindIsSetAsideAndItsSaveStartsFromDefaults) {
    UseGameSaves();
    system->Initialize();
    damage->SetLevel(3);
    weapons[2]->opened = true;
    struct Case {
        SaveableBase* save;
        std::vector<Entry> file;
    };
    const Case cases[] = {
        {items.get(), {{weapons[2]->GetGUID(), std::string("yes")}}},
        {stats.get(), {{damage->GetGUID(), ItemsSave::ItemSave{{}, true}}}},
        {rooms.get(), {{"wall", 7.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save->Name());
        WriteEntries(*c.save, c.file);
        engine::LogCapture log;
        system->LoadAll();
        // Exactly one error per round also shows that a file set aside in an earlier round does
        // not raise its error again.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_FALSE(std::filesystem::exists(FileOf(*c.save)));
    }
    // Both values were changed before the loop, so these results show that the refused files led
    // to defaults and not to the old state being kept.
    EXPECT_FALSE(weapons[2]->opened);
    EXPECT_EQ(damage->Level(), 1);
}

// Only the order of the list differs from a working setup. The whole message is compared, since it
// names both saves and the system and tells the reader what to reorder.
TEST_F(GameSaves, TheInventoryRefusesToComeBeforeItsItems) {
    system->SetSaves({inventory.get(), items.get()});
    try {
        system->Initialize();
        FAIL() << "no error";
    } catch (const SaveError& e) {
        EXPECT_STREQ(e.what(),
                     "The inventory save InventorySave must come after the items save ItemsSave in the "
                     "list of the save system SaveSystem: it repairs the inventory from the items that "
                     "save has loaded");
    }
}

TEST_F(GameSaves, TwoItemsWithOneGuidAndTwoSlotsWithOneKeyFail) {
    // A skin takes a weapon's GUID, so the clash lies across two store pages and not within one.
    skins[1]->SetSaveID(Id(weapons[1]->GetGUID()));
    system->SetSaves({items.get()});
    EXPECT_THROW(system->Initialize(), SaveError);

    // Gives the skin back the id the fixture made it with, so the second failure has a single
    // cause, the shared key.
    skins[1]->SetSaveID(Id(Guid('b', 1)));
    inventory->SetKeys("slot", "slot", "gift");
    // Both slots are filled, so two values compete for the key "slot" when the inventory is
    // serialized.
    inventory->SetCurrentWeapon(weapons[0].get());
    inventory->SetCurrentSkin(skins[0].get());
    EXPECT_THROW(inventory->Serialize(), SaveError);
}

} // namespace
