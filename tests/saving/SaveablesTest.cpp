/*
 * Checks how the individual saves turn their values into file content and back.
 * AdaptableGenericSave stores entries by key, GenericSave stores values by position, and
 * SavePackage holds other saves inside its own file. Some tests go through SaveSystem and the
 * disk, others call Serialize and the Deserialize methods directly. Files with missing or surplus
 * entries are made by passing hand-built entries to SaveFile under the identifier of a registered
 * save.
 */
#include "tests/support/SaveFixture.h"

#include "engine/core/GameObject.h"
#include "saving/GenericSave.h"
#include "saving/MonoSave.h"
#include "saving/SavePackage.h"

using namespace savetest;

namespace {

TEST_F(SaveFixture, MissingKeysTakeDefaultsAndUnusedKeysAreDropped) {
    system->SetLogEvents(false);
    system->SetSaves({values.get()});
    system->Initialize();
    // A file from another version: no "next" key, and a key nothing uses any more.
    system->SaveFile(std::any(std::vector<Entry>{{"coins", std::any(int32_t(5))},
                                                 {"old", std::any(std::string("x"))},
                                                 {"volume", std::any(0.25f)},
                                                 {"sound", std::any(false)}}),
                     values->Id());
    // A value that is neither stored nor the default: ending up at "level-1" shows that a missing
    // key resets the object instead of leaving it as it was.
    nextLevel->SetValue("somewhere");
    system->LoadAll();
    EXPECT_EQ(coins->Value(), 5);
    EXPECT_EQ(nextLevel->Value(), "level-1");
    EXPECT_FLOAT_EQ(volume->Value(), 0.25f);
    EXPECT_FALSE(sound->Value());
    system->SaveAll();
    // Writing again builds the file from the entries in use, so "old" disappears. The order
    // follows the value types, which puts volume ahead of coins although the file above began with
    // coins.
    auto entries = std::any_cast<std::vector<Entry>>(system->LoadFile(values->Id()));
    std::vector<std::string> keys;
    for (auto& e : entries)
        keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"volume", "coins", "next", "sound"}))
        << "floats, ints, strings, bools";
}

TEST_F(SaveFixture, DuplicateKeysInOneSaveFailItsSerialize) {
    // The clash is between two lists, as coins is already an int entry. Keys must be unique across
    // all the types of a save, not just within one.
    values->Floats().push_back({Id("coins"), 1.0f, volume.get()});
    EXPECT_THROW(values->Serialize(), SaveError);
}

TEST_F(SaveFixture, APackageFileWithoutASubSaveGivesItDefaultsYetReportsLoaded) {
    system->SetLogEvents(false);
    auto inner = Make<AdaptableGenericSave>("Inner");
    inner->SetSaveID(Id("inner"));
    auto innerCoins = Make<IntObject>("InnerCoins");
    inner->Ints().push_back({Id("innerCoins"), 3, innerCoins.get()});
    auto package = Make<SavePackage>("Package");
    package->SetSaveID(Id("package"));
    package->SetSubSaves({values.get(), inner.get()});
    // Only the package is handed over; its sub-saves are reached through it, for registration as
    // well as for saving and loading.
    system->SetSaves({package.get()});
    system->Initialize();
    EXPECT_TRUE(system->ContainsSave("inner")) << "sub-saves register too";

    coins->SetValue(77);
    innerCoins->SetValue(8);
    system->SaveAll();
    EXPECT_FALSE(std::filesystem::exists(FileOf(*inner))) << "sub-saves live inside the package's file";
    coins->SetValue(0);
    innerCoins->SetValue(0);
    system->LoadAll();
    EXPECT_EQ(coins->Value(), 77);
    EXPECT_EQ(innerCoins->Value(), 8);

    // Without an entry for the inner save.
    system->SaveFile(std::any(std::vector<Entry>{{values->Id(), values->SerializeWithoutType()}}), "package");
    // The package's file is readable but lacks the inner save. innerCoins therefore drops from 8
    // to its default of 3, while the load state of the inner save follows the package's file and
    // reads true.
    system->LoadAll();
    EXPECT_EQ(innerCoins->Value(), 3);
    EXPECT_TRUE(inner->SuccessfulyLoaded());
}

TEST_F(SaveFixture, GenericSaveLayoutAndSetters) {
    auto save = Make<GenericSave>("Generic");
    save->SetSaveID(Id("generic"));
    save->Floats().resize(2);
    save->Ints().resize(1);
    save->Bools().resize(1);
    save->Objects().push_back(std::any(std::string("custom")));
    save->SetFloat(1.5f, 0);
    save->SetFloat(2.5f, 1);
    save->SetInt(4, 0);
    save->SetBool(true, 0);
    auto& go = engine::GameObject::Create("Saved");
    go.SetActive(false); // set up before they wake and look for their values
    for (const char* key : {"m1", "m2"}) {
        auto& mono = go.AddComponent<MonoSave>();
        mono.Setup(Id(key), save.get());
        // The digit in the key becomes the value, so "m1" stores 1 and "m2" stores 2.
        mono.SetData(std::any(int32_t(key[1] - '0')));
        save->SetMonoSave(mono);
    }
    std::vector<std::any> file = save->Serialize();
    // Two leading counts, two floats, one int, one bool, one custom object and two MonoSave
    // entries make 2 + 2 + 1 + 1 + 1 + 2 = 9. The counts, 1 and 2, match the custom object and the
    // MonoSave entries. Reading relies on this order, so moving a group changes the file format.
    ASSERT_EQ(file.size(), 9u);
    EXPECT_EQ(save->Length(), 9);
    EXPECT_EQ(std::any_cast<int32_t>(file[0]), 1);
    EXPECT_EQ(std::any_cast<int32_t>(file[1]), 2);
    EXPECT_FLOAT_EQ(std::any_cast<float>(file[2]), 1.5f);
    EXPECT_FLOAT_EQ(std::any_cast<float>(file[3]), 2.5f);
    EXPECT_EQ(std::any_cast<int32_t>(file[4]), 4);
    EXPECT_TRUE(std::any_cast<bool>(file[5]));
    EXPECT_EQ(std::any_cast<std::string>(file[6]), "custom");
    EXPECT_EQ(std::any_cast<MonoSaveEntry>(file[7]).key, "m1");
    EXPECT_EQ(std::any_cast<MonoSaveEntry>(file[8]).key, "m2");

    // Through the serializer and back.
    auto bytes = SaveCore::Serialize(SerializationType::Binary, std::any(file));
    // The save is reset first, so the 2.5 and the "m2" value found below must come from the bytes.
    save->LoadDefault();
    save->DeserializeWithoutType(SaveCore::Deserialize(SerializationType::Binary, bytes));
    EXPECT_FLOAT_EQ(save->GetFloat(1), 2.5f);
    std::any m2;
    ASSERT_TRUE(save->TryGetMonoSave("m2", m2));
    EXPECT_EQ(std::any_cast<int32_t>(m2), 2);

    engine::LogCapture log;
    // _ints has one slot, so index 1 is out of range. The setter logs and returns false without
    // growing the array, while the getter below throws for a bad index.
    EXPECT_FALSE(save->SetInt(9, 1)) << "one past the end";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Setter index for _ints array in Generic object is out "
                                                      "of range. Assign array capacity in the inspector"));
    EXPECT_TRUE(save->SetInt(9, 0));
    EXPECT_THROW(save->GetInt(5), std::out_of_range);
}

TEST_F(SaveFixture, AValueOfTheWrongTypeEndsThatLoadOnly) {
    // Two levels of mismatch: text under a key that belongs to an int entry, then a file whose
    // content is a bare number instead of a list of entries. Both must surface as SaveError.
    EXPECT_THROW(values->Deserialize({{"coins", std::any(std::string("many"))}}), SaveError);
    EXPECT_THROW(values->DeserializeWithoutType(std::any(int32_t(3))), SaveError);
}

} // namespace
